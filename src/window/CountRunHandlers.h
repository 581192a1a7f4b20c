#pragma once

#include <QString>

#include <functional>

namespace glyphtally {

class ErrorReportBox;
class HandlerTrap;
class WindowControls;
struct Services;

// Told of each file a run cannot read, with the failure's description, before the error
// box reports it; the run then counts the file as empty.
using ReadFailureListener = std::function<void(const QString& path, const QString& reason)>;
// Told, the same way, when the rows of one file in separate counts cannot be made (an
// "Overflow"): the count as a whole has failed, and the file is the one it failed at.
using CountFailureListener = ReadFailureListener;

// The two start buttons: a text run and a word-processor run over the file list.
class CountRunHandlers
{
public:
    CountRunHandlers(WindowControls& window, Services& services, ErrorReportBox& errorBox,
                     ReadFailureListener onReadFailure = {}, CountFailureListener onCountFailure = {});

    void countTextFiles();     // "Start Counting Character Frequency In Text File(s)"
    void countWordDocuments(); // "Start Counting Character Frequency In Word Document(s)"

private:
    struct NoFilesLabels;
    struct TextEntryLabels;
    struct TextFileReading;
    struct WordEntryLabels;

    struct WordEntry
    {
        QString path;
        QString text;
    };

    // The first steps of both runs: false when the run ends there (already running, or no
    // files, which it says).
    bool startRun(HandlerTrap& step, const NoFilesLabels& labels);
    // Walk steps for entry number: tallies the file, returns its path.
    QString readTextEntry(HandlerTrap& step, int number, const TextEntryLabels& labels, TextFileReading& reading);
    WordEntry readWordEntry(HandlerTrap& step, int number, const WordEntryLabels& labels);
    void tallyTextFile(const QString& path, TextFileReading& reading);
    // Runs work, telling the listener when it fails.
    template <typename Work>
    static auto reportingFailure(const ReadFailureListener& listener, const QString& path, Work&& work);

    WindowControls& window_;
    Services& services_;
    ErrorReportBox& errorBox_;
    ReadFailureListener onReadFailure_;
    CountFailureListener onCountFailure_;
};

} // namespace glyphtally
