/*
 * Chooses the program that shows an exported workbook and starts it detached. launchFor tries four
 * sources in turn: the "SpreadsheetProgram" setting, the desktop's default handler for the
 * workbook type, the LibreOffice commands, then gnumeric. isInstalled() and openAsNewDocument()
 * both go through launchFor(), so they always agree on the program. The setting is read again on
 * every call, so a change takes effect without restarting.
 */
#include "DesktopSpreadsheetProgram.h"

#include "platform/Failure.h"
#include "platform/seams/SettingsStore.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <span>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// The MIME type that xdg-mime is asked about to learn which desktop entry opens .xlsx workbooks.
constexpr char16_t WorkbookType[] = u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// A bare name is looked up on the PATH; a name with a folder must be an executable file.
QString resolveExecutable(const QString& name)
{
    // Both branches give the empty text when nothing usable is found, which callers treat as "no
    // program".
    if (!name.contains(u'/'))
        return QStandardPaths::findExecutable(name);
    const QFileInfo file(name);
    // A relative name such as "bin/calc" is resolved against the current folder and returned as an
    // absolute path.
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

struct Candidate
{
    QString name;
    QStringList leadingArguments;
};

// "-n" opens the file as a template: the user gets a new, untitled document.
const Candidate OfficeCandidates[] = {
    {u"localc"_s, {u"-n"_s}}, {u"libreoffice"_s, {u"--calc"_s, u"-n"_s}}, {u"soffice"_s, {u"--calc"_s, u"-n"_s}}};
const Candidate OtherCandidates[] = {{u"gnumeric"_s, {}}};

// Array order is priority: the first name found wins. Its arguments are the candidate's leading
// ones followed by the path, e.g. libreoffice gives "--calc", "-n", path.
std::optional<DesktopSpreadsheetProgram::Launch> firstOnPath(std::span<const Candidate> candidates,
                                                             const QString& workbookPath)
{
    for (const Candidate& candidate : candidates) {
        const QString program = QStandardPaths::findExecutable(candidate.name);
        if (!program.isEmpty())
            return DesktopSpreadsheetProgram::Launch{program, candidate.leadingArguments + QStringList{workbookPath}};
    }
    return std::nullopt;
}

// The desktop entry of the program the desktop opens workbooks with, if it is installed.
QString defaultWorkbookHandler()
{
    const QString xdgMime = QStandardPaths::findExecutable(u"xdg-mime"_s);
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    // Standard input comes from the null device so the query cannot wait on input.
    query.setStandardInputFile(QProcess::nullDevice());
    query.setStandardErrorFile(QProcess::nullDevice());
    query.start(xdgMime, {u"query"_s, u"default"_s, QString::fromUtf16(WorkbookType)});
    // The query gets five seconds; after that it is killed and given one more second to end.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    const QString entry = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    // Only a plain entry name that exists in the applications folders counts; a non-zero exit,
    // empty output or a name containing a slash means there is no default.
    if (query.exitCode() != 0 || entry.isEmpty() || entry.contains(u'/') ||
        QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry).isEmpty())
        return {};
    return entry;
}

} // namespace

DesktopSpreadsheetProgram::DesktopSpreadsheetProgram(SettingsStore& settings) : settings_(settings)
{}

std::optional<DesktopSpreadsheetProgram::Launch>
DesktopSpreadsheetProgram::desktopDefaultLaunch(const QString& workbookPath)
{
    const QString handler = defaultWorkbookHandler();
    if (handler.isEmpty())
        return std::nullopt;
    // Started as the desktop starts it LibreOffice would open the workbook itself, not a new
    // document made from it.
    if (handler.contains(u"libreoffice"_s, Qt::CaseInsensitive)) {
        if (auto office = firstOnPath(OfficeCandidates, workbookPath))
            return office;
    }
    // xdg-open is preferred to gio open. The entry name itself is not passed to either.
    for (const Candidate& opener : {Candidate{u"xdg-open"_s, {}}, Candidate{u"gio"_s, {u"open"_s}}}) {
        const QString program = QStandardPaths::findExecutable(opener.name);
        if (!program.isEmpty())
            return Launch{program, opener.leadingArguments + QStringList{workbookPath}};
    }
    return std::nullopt;
}

std::optional<DesktopSpreadsheetProgram::Launch> DesktopSpreadsheetProgram::launchFor(const QString& workbookPath)
{
    const QString configured = settings_.read(u"SpreadsheetProgram"_s, {});
    if (!configured.isEmpty()) {
        // A configured program gets only the workbook path, without "-n". If it cannot be
        // resolved, nothing else is tried.
        const QString program = resolveExecutable(configured);
        if (program.isEmpty())
            return std::nullopt;
        return Launch{program, {workbookPath}};
    }
    if (auto desktop = desktopDefaultLaunch(workbookPath))
        return desktop;
    if (auto office = firstOnPath(OfficeCandidates, workbookPath))
        return office;
    return firstOnPath(OtherCandidates, workbookPath);
}

bool DesktopSpreadsheetProgram::isInstalled()
{
    // An empty path runs the same lookups; the path only ends up in the unused arguments.
    return launchFor({}).has_value();
}

void DesktopSpreadsheetProgram::openAsNewDocument(const QString& workbookPath)
{
    const std::optional<Launch> launch = launchFor(workbookPath);
    // A program that is missing and one that fails to start raise the same Failure.
    if (!launch || !QProcess::startDetached(launch->program, launch->arguments))
        throw Failure::cannotCreateObject();
}

} // namespace glyphtally
