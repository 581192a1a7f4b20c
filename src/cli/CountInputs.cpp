/*
 * Turns command-line paths into the ordered list of files a count reads, and finds an input that
 * is the output file itself. It reuses the window's folder walk with console services: messages go
 * to the counter report, the desktop throws if asked, and the settings and file system are the
 * caller's.
 */
#include "CountInputs.h"

#include "ConsoleServices.h"
#include "core/ErrorReportBox.h"
#include "core/HandlerTrap.h"
#include "core/ListViewModel.h"
#include "core/PathChecks.h"
#include "core/Services.h"
#include "filelist/AddFolder.h"
#include "platform/native/QtEventLoop.h"
#include "platform/seams/FileSystem.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

QString withoutTrailingSeparator(QString folder)
{
    // Drops trailing separators but keeps a lone root, so "docs//" walks as "docs" while "/" stays
    // "/".
    while (folder.size() > 1 && folder.endsWith(QDir::separator()))
        folder.chop(1);
    return folder;
}

} // namespace

QStringList filesToCount(const QStringList& paths, Services& services, ErrorReportBox& errorBox)
{
    ListViewModel fileList(false);
    // step carries the context text under which the walk's trapped failures are reported.
    HandlerTrap step(errorBox, u"in glyphtally --count "_s);
    for (const QString& path : paths) {
        // A path that is not a folder is listed as given, with no check here that it exists.
        if (isDirectory(services.fileSystem, path))
            addFilesFromFolderTree(step, errorBox, fileList, services, withoutTrailingSeparator(path), u"*.*"_s);
        else
            fileList.addItem(path);
    }
    return fileList.itemTexts();
}

QStringList countedFiles(const QStringList& paths, SettingsStore& settings, FileSystem& fileSystem,
                         CounterReport& report)
{
    ConsoleMessages messages(report);
    NoDesktop desktop;
    QtEventLoop eventLoop;
    // Every desktop seam is the same NoDesktop, and the three empty braces value-initialise those
    // members.
    Services services{messages, desktop,    desktop, desktop, desktop, desktop, eventLoop,
                      settings, fileSystem, desktop, {},      {},      {},      QCoreApplication::applicationDirPath()};
    ErrorReportBox errorBox(messages);
    return filesToCount(paths, services, errorBox);
}

bool isRegularFile(FileSystem& fileSystem, const QString& path)
{
    try {
        // A failing attribute query, such as for a missing path, counts as not a regular file.
        return (fileSystem.attributes(path) & attributes::Archive) != 0;
    } catch (...) {
        return false;
    }
}

std::optional<QString> inputThatIsTheOutput(FileSystem& fileSystem, const QStringList& inputs, const QString& output)
{
    // When the output has no identity, for example because it does not exist yet, or it is not a
    // regular file, nothing can be lost and nullopt is returned. Otherwise the first input with
    // the same identity is returned.
    const std::optional<FileIdentity> target = fileSystem.fileIdentity(output);
    if (!target || !isRegularFile(fileSystem, output))
        return std::nullopt;
    for (const QString& input : inputs) {
        if (fileSystem.fileIdentity(input) == target)
            return input;
    }
    return std::nullopt;
}

} // namespace glyphtally
