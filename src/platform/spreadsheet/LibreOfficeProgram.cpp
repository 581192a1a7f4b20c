/*
 * Chooses and starts the spreadsheet program for a workbook. launchFor() uses the
 * "SpreadsheetProgram" setting, else the first LibreOffice command found on the PATH.
 * isInstalled() and openAsNewDocument() both rely on it, so they agree on the program.
 */
#include "LibreOfficeProgram.h"

#include "platform/Failure.h"
#include "platform/seams/SettingsStore.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// A bare name is looked up on the PATH; a name with a folder must be an executable file.
QString resolveExecutable(const QString& name)
{
    // Both branches give the empty text when nothing usable is found.
    if (!name.contains(u'/'))
        return QStandardPaths::findExecutable(name);
    const QFileInfo file(name);
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

} // namespace

LibreOfficeProgram::LibreOfficeProgram(SettingsStore& settings) : settings_(settings)
{}

std::optional<LibreOfficeProgram::Launch> LibreOfficeProgram::launchFor(const QString& workbookPath)
{
    const QString configured = settings_.read(u"SpreadsheetProgram"_s, {});
    if (!configured.isEmpty()) {
        const QString program = resolveExecutable(configured);
        // A configured name that cannot be resolved ends the search; the LibreOffice commands are
        // not tried as a fallback.
        if (program.isEmpty())
            return std::nullopt;
        // The configured program gets the bare path, without "-n".
        return Launch{program, {workbookPath}};
    }
    // "-n" opens the file as a template: the user gets a new, untitled document.
    struct Candidate
    {
        QString name;
        QStringList leadingArguments;
    };
    const Candidate candidates[] = {
        {u"localc"_s, {u"-n"_s}}, {u"libreoffice"_s, {u"--calc"_s, u"-n"_s}}, {u"soffice"_s, {u"--calc"_s, u"-n"_s}}};
    // Array order is priority, e.g. soffice is used only when neither localc nor libreoffice is
    // found.
    for (const Candidate& candidate : candidates) {
        const QString program = QStandardPaths::findExecutable(candidate.name);
        if (!program.isEmpty())
            return Launch{program, candidate.leadingArguments + QStringList{workbookPath}};
    }
    return std::nullopt;
}

bool LibreOfficeProgram::isInstalled()
{
    // An empty path runs only the lookups; the resulting launch is discarded.
    return launchFor({}).has_value();
}

void LibreOfficeProgram::openAsNewDocument(const QString& workbookPath)
{
    const std::optional<Launch> launch = launchFor(workbookPath);
    // Not found and failed to start raise the same Failure.
    if (!launch || !QProcess::startDetached(launch->program, launch->arguments))
        throw Failure::cannotCreateObject();
}

} // namespace glyphtally
