#pragma once

#include <QString>

namespace glyphtally {

class AnsiCodePage;
class ErrorReportBox;
class EventLoop;
class FileListModel;
class ListViewModel;
class WindowControls;
struct Services;

// Both directions of the scrambling of the recorded sample list use this key.
inline constexpr char16_t SampleListKey[] = u"vendrake";

// Adds the key's codes to the text's codes in the ANSI code page, the key repeating, and
// wraps a sum of 256 or more by 255. Yields once per character. The key must not be empty.
QString scrambleText(const QString& text, const QString& key, const AnsiCodePage& codePage, EventLoop& eventLoop);
// The inverse for codes 1 to 255: subtracts, and raises a result of 0 or less by 255.
QString unscrambleText(const QString& text, const QString& key, const AnsiCodePage& codePage, EventLoop& eventLoop);

// True when some entry has exactly this text, letter case included.
bool fileListContains(const ListViewModel& fileList, const QString& text);

// The sample files beside the program: recorded at the first start, loaded by a button.
class SampleFiles
{
public:
    SampleFiles(WindowControls& window, Services& services, ErrorReportBox& errorBox);

    // Lets failures travel to the start-up's trap.
    void recordSampleFiles();
    void loadSampleFiles(); // "Load Sample/Example Files"

private:
    void addRecordedSamples(FileListModel& fileList);
    QString sampleFolder() const;

    WindowControls& window_;
    Services& services_;
    ErrorReportBox& errorBox_;
};

} // namespace glyphtally
