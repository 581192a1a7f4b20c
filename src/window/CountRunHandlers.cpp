#include "CountRunHandlers.h"

#include "DocumentRunReader.h"
#include "ResultRows.h"
#include "counting/CharacterTally.h"
#include "counting/FileTallies.h"
#include "platform/CodePageSettings.h"
#include "platform/FailureRecord.h"
#include "platform/TextEncoding.h"
#include "platform/seams/Desktop.h"
#include "window/CodeLocations.h"
#include "window/FileListModel.h"
#include "window/HandlerTrap.h"
#include "window/ListViewModel.h"
#include "window/Messages.h"
#include "window/PacedYield.h"
#include "window/ResultsListModel.h"
#include "window/Services.h"
#include "window/WindowControls.h"

#include <QDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

QString fileNameOfPath(const QString& path)
{
    return path.mid(path.lastIndexOf(QDir::separator()) + 1);
}

} // namespace

// The labels of the steps that read one entry, which differ between the two branches.
struct CountRunHandlers::TextEntryLabels
{
    int yield, path, caption, secondYield, hourglass, read;
};

struct CountRunHandlers::NoFilesLabels
{
    int message, clearFlag;
};

// What a text run keeps from one file to the next while it reads them.
struct CountRunHandlers::TextFileReading
{
    explicit TextFileReading(EventLoop& eventLoop) : pacedYield(eventLoop) {}

    // Line breaks are taken out of the counted text, so they never enter a tally.
    CharacterTally fileTally = emptyTallyFor(CountRunKind::TextFiles);
    PacedYield pacedYield;
    // Looked up at the first file and kept for the run: building a page's tables for each
    // of many thousand files would cost more than reading them.
    std::optional<TextEncodingRule> encoding;
};

struct CountRunHandlers::WordEntryLabels
{
    int yield, path, hourglass, read;
};

CountRunHandlers::CountRunHandlers(WindowControls& window, Services& services, ErrorReportBox& errorBox,
                                   ReadFailureListener onReadFailure, CountFailureListener onCountFailure)
    : window_(window), services_(services), errorBox_(errorBox), onReadFailure_(std::move(onReadFailure)),
      onCountFailure_(std::move(onCountFailure))
{}

template <typename Work>
auto CountRunHandlers::reportingFailure(const ReadFailureListener& listener, const QString& path, Work&& work)
{
    try {
        return work();
    } catch (...) {
        if (listener)
            listener(path, describeCurrentFailure());
        throw;
    }
}

bool CountRunHandlers::startRun(HandlerTrap& step, const NoFilesLabels& labels)
{
    if (step(106, [&] { return window_.countRunFlag(); }).value_or(false))
        return false;
    step(108, [&] { window_.setCountRunFlag(true); });
    if (step(110, [&] { return window_.fileList().itemCount() == 0; }).value_or(false)) {
        step(labels.message, [&] { tell(services_.messages, window_.applicationTitle(), u"No files added."_s); });
        step(labels.clearFlag, [&] { window_.setCountRunFlag(false); });
        return false;
    }
    return true;
}

void CountRunHandlers::tallyTextFile(const QString& path, TextFileReading& reading)
{
    if (!reading.encoding)
        reading.encoding.emplace(configuredTextEncoding(services_.settings));
    glyphtally::tallyTextFile(services_.fileSystem, *reading.encoding, path, reading.fileTally,
                              [&] { reading.pacedYield(); });
}

QString CountRunHandlers::readTextEntry(HandlerTrap& step, int number, const TextEntryLabels& labels,
                                        TextFileReading& reading)
{
    ProgressDisplay& progress = window_.progressBar();
    step(labels.yield, [&] { services_.eventLoop.yield(); });
    const QString path = step(labels.path, [&] { return window_.fileList().itemText(number); }).value_or(QString());
    step(labels.caption, [&] { progress.setCaption(u"Processing: "_s + fileNameOfPath(path)); });
    step(labels.secondYield, [&] { services_.eventLoop.yield(); });
    step(labels.hourglass, [&] { window_.setMousePointer(pointers::Hourglass); });
    const bool read =
        step(labels.read, [&] { reportingFailure(onReadFailure_, path, [&] { tallyTextFile(path, reading); }); });
    if (!read)
        tallyUnreadableTextFile(reading.fileTally);
    return path;
}

void CountRunHandlers::countTextFiles()
{
    HandlerTrap step(errorBox_, locations::CountTextFiles);
    ListViewModel& fileList = window_.fileList();
    ProgressDisplay& progress = window_.progressBar();

    if (!startRun(step, {202, 204}))
        return;

    CharacterTally runTally{u'\r', u'\n'};
    TextFileReading reading(services_.eventLoop);
    const CharacterTally& fileTally = reading.fileTally;

    if (step(112, [&] { return window_.oneCountSelected(); }).value_or(false)) {
        step(114, [&] { runTally.reset(); });
        step(116, [&] { progress.setProgressMaximum(fileList.itemCount()); });
        const int fileCount = step(118, [&] { return fileList.itemCount(); }).value_or(0);
        for (int i = 1; i <= fileCount; ++i) {
            readTextEntry(step, i, {120, 122, 124, 126, 128, 130}, reading);
            step(136, [&] { runTally.merge(fileTally); });
            step(140, [&] { progress.setProgressValue(i); });
        }
        step(150, [&] { appendResultRows(runTally, window_.resultsList(), QString(), window_); });
    } else if (step(152, [&] { return window_.separateCountsSelected(); }).value_or(false)) {
        // Each file's rows count that file alone.
        step(156, [&] { progress.setProgressMaximum(fileList.itemCount()); });
        const int fileCount = step(158, [&] { return fileList.itemCount(); }).value_or(0);
        for (int i = 1; i <= fileCount; ++i) {
            const QString path = readTextEntry(step, i, {160, 162, 164, 166, 168, 170}, reading);
            step(180, [&] { progress.setProgressValue(i); });
            step(188, [&] {
                reportingFailure(onCountFailure_, path,
                                 [&] { appendResultRows(fileTally, window_.resultsList(), path, window_); });
            });
        }
    }

    step(192, [&] { tell(services_.messages, window_.applicationTitle(), u"Done."_s); });
    step(194, [&] { window_.setMousePointer(pointers::Default); });
    step(196, [&] { progress.setProgressValue(0); });
    step(198, [&] { progress.setCaption(u"Progress Bar"_s); });
    step(200, [&] { window_.enableResultsList(); });
    step(204, [&] { window_.setCountRunFlag(false); });
}

CountRunHandlers::WordEntry CountRunHandlers::readWordEntry(HandlerTrap& step, int number,
                                                            const WordEntryLabels& labels)
{
    step(labels.yield, [&] { services_.eventLoop.yield(); });
    const QString path = step(labels.path, [&] { return window_.fileList().itemText(number); }).value_or(QString());
    step(labels.hourglass, [&] { window_.setMousePointer(pointers::Hourglass); });
    // A document that cannot be read counts as an empty text.
    QString text =
        step(labels.read, [&] {
            return reportingFailure(onReadFailure_, path, [&] { return readDocumentForRun(window_, services_, path); });
        }).value_or(QString());
    return {path, std::move(text)};
}

void CountRunHandlers::countWordDocuments()
{
    HandlerTrap step(errorBox_, locations::CountWordDocuments);
    ListViewModel& fileList = window_.fileList();

    if (!startRun(step, {176, 178}))
        return;

    // Paragraph and line breaks and the cell-end bell are taken out of the counted text.
    CharacterTally tally = emptyTallyFor(CountRunKind::Documents);

    if (step(112, [&] { return window_.oneCountSelected(); }).value_or(false)) {
        step(114, [&] { tally.reset(); });
        const int fileCount = step(116, [&] { return fileList.itemCount(); }).value_or(0);
        for (int i = 1; i <= fileCount; ++i) {
            const WordEntry entry = readWordEntry(step, i, {118, 120, 122, 124});
            step(126, [&] { tally.add(entry.text); });
        }
        step(138, [&] { appendResultRows(tally, window_.resultsList(), QString(), window_); });
    } else if (step(140, [&] { return window_.separateCountsSelected(); }).value_or(false)) {
        // Each file's rows count that file alone.
        const int fileCount = step(144, [&] { return fileList.itemCount(); }).value_or(0);
        for (int i = 1; i <= fileCount; ++i) {
            const WordEntry entry = readWordEntry(step, i, {146, 148, 150, 152});
            step(154, [&] {
                tally.reset();
                tally.add(entry.text);
            });
            step(164, [&] {
                reportingFailure(onCountFailure_, entry.path,
                                 [&] { appendResultRows(tally, window_.resultsList(), entry.path, window_); });
            });
        }
    }

    step(170, [&] { window_.setMousePointer(pointers::Default); });
    step(172, [&] {
        window_.progressBar().setProgressValue(0);
        window_.progressBar().setCaption(u"Progress Bar"_s);
    });
    step(168, [&] { tell(services_.messages, window_.applicationTitle(), u"Done."_s); });
    step(174, [&] { window_.enableResultsList(); });
    step(178, [&] { window_.setCountRunFlag(false); });
}

} // namespace glyphtally
