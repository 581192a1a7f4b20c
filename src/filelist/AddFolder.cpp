#include "AddFolder.h"

#include "NormalizeBackslashes.h"
#include "SubFolderWalk.h"
#include "core/CodePageSettings.h"
#include "core/HandlerTrap.h"
#include "core/ListViewModel.h"
#include "core/PacedYield.h"
#include "core/PathChecks.h"
#include "core/Services.h"
#include "platform/AnsiCodePage.h"
#include "platform/seams/FileSystem.h"

#include <QDir>

#include <algorithm>

namespace glyphtally {

namespace {

// Archive plus hidden: on this platform a writable regular file whose name begins with ".".
constexpr int HiddenArchiveFile = 34;

QString withSeparator(const QString& folder)
{
    return folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
}

} // namespace

bool nameHasBadCharacters(const QString& name, const AnsiCodePage& codePage)
{
    // Under UTF-8 every character can be named; only the control codes cannot.
    if (codePage.isUtf8())
        return std::any_of(name.begin(), name.end(), [](QChar character) { return character.unicode() < 32; });
    return std::any_of(name.begin(), name.end(), [&](QChar character) {
        const int code = codePage.code(character);
        return code < 32 || (code >= 127 && code <= 159) || code == u'?';
    });
}

bool pathHasBadCharacters(FileSystem& fileSystem, const QString& path)
{
    try {
        fileSystem.attributes(path);
        return false;
    } catch (...) {
        return true;
    }
}

bool isOpenableFile(FileSystem& fileSystem, const QString& path)
{
    try {
        return fileSystem.probeOpenExisting(path);
    } catch (...) {
        return false;
    }
}

QStringList filesInFolder(FileSystem& fileSystem, const QString& folder, const QString& pattern)
{
    const QString prefix = withSeparator(folder);
    QStringList names = fileSystem.listFiles(prefix, pattern);
    names.removeIf([&](const QString& name) { return !isOpenableFile(fileSystem, prefix + name); });
    return names;
}

void addFilesFromFolderTree(HandlerTrap& step, ErrorReportBox& errorBox, ListViewModel& fileList, Services& services,
                            const QString& folder, const QString& pattern)
{
    FileSystem& fileSystem = services.fileSystem;
    // A root comes with its separator and so stands here with two; normalizeBackslashes
    // takes the entries built from it back to one.
    QStringList folders{folder + QDir::separator()};
    step(114, [&] {
        SubFolderWalk(fileSystem, services.eventLoop, errorBox, configuredCodePage(services.settings))
            .GetSubDirectories2016(folders, true);
    });
    // A tree of many thousand files must not hold the window still while they join.
    PacedYield yieldNow(services.eventLoop);
    for (const QString& listed : folders) {
        yieldNow();
        const QString path = listed.chopped(1);
        // Each name is probed below before it joins, so the listing need not probe it too.
        const QStringList names =
            step(120, [&] { return fileSystem.listFiles(withSeparator(path), pattern); }).value_or(QStringList());
        for (const QString& name : names) {
            if (name.startsWith(u'~'))
                continue;
            const QString built = joinPath(path, name);
            step(128, [&] {
                const std::optional<int> attributes = fileSystem.openableFileAttributes(built);
                if (attributes && *attributes != HiddenArchiveFile)
                    fileList.addItem(normalizeBackslashes(built));
            });
        }
    }
}

} // namespace glyphtally
