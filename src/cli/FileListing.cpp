#include "FileListing.h"

#include "CodePageSetting.h"
#include "CountInputs.h"
#include "CountOutput.h"
#include "CounterOptions.h"
#include "CounterReport.h"
#include "platform/AnsiCodePage.h"
#include "platform/CodePageSettings.h"
#include "platform/native/IniSettingsStore.h"
#include "platform/native/PosixFileSystem.h"

#include <QFile>

#include <optional>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr int Failed = 1;
// Written in pieces, so that a list of millions of files is never held twice.
constexpr qsizetype PieceBytes = qsizetype(1) << 20;

void writeNulEnded(const QStringList& files, CountOutput& output)
{
    QByteArray piece;
    for (const QString& file : files) {
        // The bytes the count opens the file by.
        piece += QFile::encodeName(file);
        piece += '\0';
        if (piece.size() >= PieceBytes) {
            output.write(piece);
            piece.clear();
        }
    }
    output.write(piece);
    output.commit();
}

} // namespace

int runListFiles(const CounterOptions& options)
{
    IniSettingsStore userSettings;
    CodePageSetting settings(userSettings, options.codePage);
    // The count refuses an unusable code page before it walks anything, and so does the list.
    std::optional<AnsiCodePage> codePage;
    try {
        codePage.emplace(configuredCodePage(settings));
    } catch (...) {
        printSettingFailure(u"CodePage"_s);
        return Failed;
    }
    CounterReport report;
    PosixFileSystem fileSystem;
    const QStringList files = filesToCount(options.paths, fileSystem, *codePage, report);
    if (files.isEmpty()) {
        printError(u"No files added."_s);
        return Failed;
    }
    try {
        writeNulEnded(files, *CountOutput::streamed(fileSystem, std::nullopt));
    } catch (const OutputFailure& failure) {
        printError(failure.message);
        return Failed;
    }
    return report.anyFailed() ? Failed : 0;
}

} // namespace glyphtally
