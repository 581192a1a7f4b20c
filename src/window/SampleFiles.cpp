/*
 * Records the paths of the files in the program's Samples folder as one scrambled setting, and
 * later adds those paths back to the file list. Scrambling and unscrambling share combineWithKey,
 * which turns each character into its code page code, combines it with the code of the repeating
 * key's next character and turns the result back into a character. Loading skips missing and
 * already listed paths, then offers to open the folder.
 */
#include "SampleFiles.h"

#include "filelist/PathTests.h"
#include "platform/AnsiCodePage.h"
#include "platform/CodePageSettings.h"
#include "platform/PathChecks.h"
#include "platform/seams/Desktop.h"
#include "platform/seams/SettingsStore.h"
#include "window/CodeLocations.h"
#include "window/FileListModel.h"
#include "window/HandlerTrap.h"
#include "window/Messages.h"
#include "window/Services.h"
#include "window/WindowControls.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

const QString SnapshotKey = u"Snapshot"_s;

// The label of the loading step, as the error box shows it.
constexpr int AddSamplesLabel = 100;

// The character whose code in the page is code; a code beyond one byte is a lead and a
// trail byte, as a double-byte page gives them.
QString characterOfCode(const AnsiCodePage& codePage, int code)
{
    const auto unit = static_cast<quint16>(code);
    // Codes below 256 are one byte; larger ones split into high then low byte, so 0x8140 becomes
    // 0x81 then 0x40.
    if (unit < 256)
        return codePage.decode(QByteArray(1, static_cast<char>(unit)));
    return codePage.decode(QByteArray{static_cast<char>(unit >> 8), static_cast<char>(unit & 0xff)});
}

template <typename Combine>
QString combineWithKey(const QString& text, const QString& key, const AnsiCodePage& codePage, EventLoop& eventLoop,
                       Combine combine)
{
    Q_ASSERT(!key.isEmpty());
    QString out;
    out.reserve(text.size());
    qsizetype keyPosition = 0;
    for (const QChar character : text) {
        eventLoop.yield();
        const int k = codePage.code(key[keyPosition]);
        // The key wraps: with a three-character key the fourth text character takes the first key
        // character again.
        keyPosition = (keyPosition + 1) % key.size();
        out += characterOfCode(codePage, combine(codePage.code(character), k));
    }
    return out;
}

} // namespace

QString scrambleText(const QString& text, const QString& key, const AnsiCodePage& codePage, EventLoop& eventLoop)
{
    return combineWithKey(text, key, codePage, eventLoop, [](int c, int k) {
        const int v = c + k;
        // Wrapping by 255 keeps sums of 256 to 510 within 1 to 255: 200 plus 100 gives 300, stored
        // as 45.
        return v >= 256 ? v - 255 : v;
    });
}

QString unscrambleText(const QString& text, const QString& key, const AnsiCodePage& codePage, EventLoop& eventLoop)
{
    return combineWithKey(text, key, codePage, eventLoop, [](int c, int k) {
        const int v = c - k;
        // Undoes the sum above: 45 minus 100 is -55, raised to 200.
        return v <= 0 ? v + 255 : v;
    });
}

bool fileListContains(const ListViewModel& fileList, const QString& text)
{
    // Item numbers start at 1, and the count is read on every pass.
    for (int number = 1; number <= fileList.itemCount(); ++number)
        if (fileList.itemText(number) == text)
            return true;
    return false;
}

SampleFiles::SampleFiles(WindowControls& window, Services& services, ErrorReportBox& errorBox)
    : window_(window), services_(services), errorBox_(errorBox)
{}

QString SampleFiles::sampleFolder() const
{
    return joinPath(services_.programFolder, u"Samples"_s);
}

void SampleFiles::recordSampleFiles()
{
    QStringList paths;
    // Each name matched by *.* in the folder becomes a full path; the paths are joined by | before
    // scrambling.
    for (const QString& name : filesInFolder(services_.fileSystem, sampleFolder(), u"*.*"_s))
        paths << joinPath(sampleFolder(), name);
    const QString scrambled = scrambleText(paths.join(u'|'), QString::fromUtf16(SampleListKey),
                                           configuredEightBitCodePage(services_.settings), services_.eventLoop);
    services_.settings.write(SnapshotKey, scrambled);
}

void SampleFiles::loadSampleFiles()
{
    HandlerTrap step(errorBox_, locations::LoadSampleFiles);
    step(AddSamplesLabel, [&] { addRecordedSamples(window_.fileList()); });
}

void SampleFiles::addRecordedSamples(FileListModel& fileList)
{
    // An absent value reads as the word False, which unscrambles to no existing path.
    const QString stored = services_.settings.read(SnapshotKey, u"False"_s);
    const QString recorded = unscrambleText(stored, QString::fromUtf16(SampleListKey),
                                            configuredEightBitCodePage(services_.settings), services_.eventLoop);
    if (!recorded.isEmpty()) {
        // Splitting on | restores the recorded paths; the existence and duplicate checks mean that
        // loading twice adds no path twice.
        for (const QString& path : recorded.split(u'|')) {
            if (fileExists(services_.fileSystem, path) && !fileListContains(fileList, path))
                fileList.addItem(path);
        }
    }
    // The question is asked whatever was added, even nothing; the folder is opened with a trailing
    // separator.
    if (askYesNo(services_.messages, window_.applicationTitle(),
                 u"Would you like this software to open the folder where these sample files are stored (so that "
                 u"you can view them before working with them)?"_s))
        services_.shell.openFolder(sampleFolder() + QDir::separator());
}

} // namespace glyphtally
