/*
 * Walks a folder tree level by level, keeping a set of device and inode pairs so that a directory
 * reached twice, as through a link back up the tree, is queued once. Each step runs through a
 * HandlerTrap, which reports failures to the error box rather than stopping the walk. The public
 * walk gathers each path's sub-folders into a new list, recurses on that list to gather deeper
 * levels behind it, and then appends the list to the caller's folders, so shallower folders come
 * before deeper ones.
 */
#include "SubFolderWalk.h"

#include "AddFolder.h"
#include "core/HandlerTrap.h"
#include "core/PathChecks.h"
#include "platform/Failure.h"
#include "platform/seams/Desktop.h"
#include "platform/seams/FileSystem.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

const QString Location = u"in Brennacottle2021/08/31.AddFolder.GetSubDirectories2016 "_s;

// Directory, hidden and system; the same again as a reparse point.
constexpr int ProtectedFolder = 22;
constexpr int ProtectedLinkedFolder = 1046;

} // namespace

SubFolderWalk::SubFolderWalk(FileSystem& fileSystem, EventLoop& eventLoop, ErrorReportBox& errorBox,
                             AnsiCodePage codePage)
    : fileSystem_(fileSystem), eventLoop_(eventLoop), errorBox_(errorBox), codePage_(std::move(codePage))
{}

void SubFolderWalk::GetSubDirectories2016(QStringList& folders, bool recurse)
{
    HandlerTrap step(errorBox_, Location);
    QStringList newList;

    // folders loses the entries whose listing fails, so walk a copy of it.
    const QStringList walking = folders;
    for (const QString& path : walking) {
        if (!isDirectory(fileSystem_, path) || path.size() >= MaxPathLength)
            continue;
        // Recorded before listing, so a link among the children that leads back to this folder is
        // not taken as new.
        step(112, [&] { rememberFolder(path); });
        step(114, [&] { eventLoop_.yield(); });
        // A failed check counts as not protected, so the folder is still listed.
        if (step(116, [&] { return isProtected(path); }).value_or(false))
            continue;
        QStringList names;
        if (!listSubFolders(path, folders, names))
            continue;
        for (const QString& name : names) {
            step(120, [&] { eventLoop_.yield(); });
            if (!takesSubFolder(name))
                continue;
            // path already ends in a separator, as each entry of folders does, so this makes
            // another path of the same kind.
            const QString subFolder = path + name + QDir::separator();
            step(132, [&] {
                if (isNewFolder(subFolder))
                    newList << subFolder;
            });
        }
    }

    // The recursion walks newList as its own folders, appends each deeper level to it and drops
    // from it any folder whose listing is refused or gone.
    if (recurse && !newList.isEmpty())
        step(150, [&] { GetSubDirectories2016(newList, true); });

    for (const QString& path : newList) {
        if (!isDirectory(fileSystem_, path))
            continue;
        step(156, [&] { eventLoop_.yield(); });
        // Protected folders were skipped while newList was walked but stayed in it; this check
        // keeps them out of the result.
        if (!step(158, [&] { return isProtected(path); }).value_or(false))
            step(160, [&] { folders << path; });
    }
}

bool SubFolderWalk::isProtected(const QString& path)
{
    if (fileSystem_.isRootFolder(path))
        return false;
    const int attributes = fileSystem_.attributes(path);
    // Only an exact match counts: a folder with any further attribute bit set gives another number
    // and is walked.
    return attributes == ProtectedFolder || attributes == ProtectedLinkedFolder;
}

bool SubFolderWalk::takesSubFolder(const QString& name) const
{
    return name.size() < MaxPathLength && !nameHasBadCharacters(name, codePage_);
}

// The sub-folder names of path. Failures are handled here without a message: a folder
// refused (70) or gone (76) leaves folders, any other failure keeps it; either way the
// caller goes on with the next path.
bool SubFolderWalk::listSubFolders(const QString& path, QStringList& folders, QStringList& names)
{
    try {
        names = fileSystem_.listSubFolders(path);
        return true;
    } catch (const Failure& failure) {
        if (failure.number() == errors::PermissionDenied || failure.number() == errors::PathNotFound)
            folders.removeOne(path);
    } catch (...) {
    }
    return false;
}

void SubFolderWalk::rememberFolder(const QString& path)
{
    if (const auto identity = fileSystem_.directoryIdentity(path))
        knownFolders_.insert({identity->device, identity->inode});
}

bool SubFolderWalk::isNewFolder(const QString& path)
{
    const auto identity = fileSystem_.directoryIdentity(path);
    // A path without an identity counts as new each time; otherwise insert reports false when the
    // pair was already seen.
    return !identity || knownFolders_.insert({identity->device, identity->inode}).second;
}

} // namespace glyphtally
