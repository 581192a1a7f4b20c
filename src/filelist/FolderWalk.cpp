#include "FolderWalk.h"

#include "NormalizeBackslashes.h"
#include "PathTests.h"
#include "platform/AnsiCodePage.h"
#include "platform/Failure.h"
#include "platform/LabelledSteps.h"
#include "platform/PathChecks.h"
#include "platform/seams/FileSystem.h"

#include <QDir>

#include <cstdint>
#include <set>
#include <utility>

namespace glyphtally {

namespace {

// Directory, hidden and system; the same again as a reparse point.
constexpr int ProtectedFolder = 22;
constexpr int ProtectedLinkedFolder = 1046;
// Archive plus hidden: on this platform a writable regular file whose name begins with ".".
constexpr int HiddenArchiveFile = 34;

LabelledSteps walkSteps(FolderWalkObserver& observer, FolderWalkFailure::Stage stage)
{
    return LabelledSteps([&observer, stage](int label) {
        observer.stepFailed({currentFailure(QString()), stage, label});
    });
}

// Lists the folders of a tree breadth-first for one walk.
class SubFolderWalk
{
public:
    SubFolderWalk(FileSystem& fileSystem, const AnsiCodePage& codePage, FolderWalkObserver& observer)
        : fileSystem_(fileSystem), codePage_(codePage), observer_(observer),
          step_(walkSteps(observer, FolderWalkFailure::Stage::SubFolders))
    {}

    // Appends to folders the sub-folders below them, level by level, each parent's in
    // listing order.
    void appendSubFolders(QStringList& folders);

private:
    bool isProtected(const QString& path);
    bool takesSubFolder(const QString& name) const;
    bool listSubFolders(const QString& path, QStringList& folders, QStringList& names);
    void rememberFolder(const QString& path);
    bool isNewFolder(const QString& path);

    FileSystem& fileSystem_;
    const AnsiCodePage& codePage_;
    FolderWalkObserver& observer_;
    LabelledSteps step_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> knownFolders_; // device and inode
};

void SubFolderWalk::appendSubFolders(QStringList& folders)
{
    using namespace walklabels;
    QStringList newList;

    // folders loses the entries whose listing fails, so walk a copy of it.
    const QStringList walking = folders;
    for (const QString& path : walking) {
        if (!isDirectory(fileSystem_, path) || path.size() >= MaxPathLength)
            continue;
        step_(RememberFolder, [&] { rememberFolder(path); });
        step_(PassFolder, [&] { observer_.pace(); });
        if (step_(TestProtectedFolder, [&] { return isProtected(path); }).value_or(false))
            continue;
        QStringList names;
        if (!listSubFolders(path, folders, names))
            continue;
        for (const QString& name : names) {
            step_(PassSubFolderName, [&] { observer_.pace(); });
            if (!takesSubFolder(name))
                continue;
            const QString subFolder = path + name + QDir::separator();
            step_(TakeSubFolder, [&] {
                if (isNewFolder(subFolder))
                    newList << subFolder;
            });
        }
    }

    if (!newList.isEmpty())
        step_(WalkNextLevel, [&] { appendSubFolders(newList); });

    for (const QString& path : newList) {
        if (!isDirectory(fileSystem_, path))
            continue;
        step_(PassNewFolder, [&] { observer_.pace(); });
        if (!step_(TestProtectedNewFolder, [&] { return isProtected(path); }).value_or(false))
            step_(AppendNewFolder, [&] { folders << path; });
    }
}

bool SubFolderWalk::isProtected(const QString& path)
{
    if (fileSystem_.isRootFolder(path))
        return false;
    const int attributes = fileSystem_.attributes(path);
    return attributes == ProtectedFolder || attributes == ProtectedLinkedFolder;
}

bool SubFolderWalk::takesSubFolder(const QString& name) const
{
    return name.size() < MaxPathLength && !nameHasBadCharacters(name, codePage_);
}

// The sub-folder names of path. Failures are handled here without a report: a folder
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
    return !identity || knownFolders_.insert({identity->device, identity->inode}).second;
}

} // namespace

QStringList subFolderTree(FileSystem& fileSystem, const AnsiCodePage& codePage, const QString& folder,
                          FolderWalkObserver& observer)
{
    QStringList folders{folder};
    SubFolderWalk(fileSystem, codePage, observer).appendSubFolders(folders);
    return folders;
}

void filesOfFolders(FileSystem& fileSystem, const QStringList& folders, const QString& pattern,
                    FolderWalkObserver& observer)
{
    LabelledSteps step = walkSteps(observer, FolderWalkFailure::Stage::Files);
    for (const QString& listed : folders) {
        observer.pace();
        const QString path = listed.chopped(1);
        // Each name is probed below before it is taken, so the listing need not probe it too.
        const QStringList names = step(walklabels::ListFiles, [&] {
                                      return fileSystem.listFiles(withSeparator(path), pattern);
                                  }).value_or(QStringList());
        for (const QString& name : names) {
            if (name.startsWith(u'~'))
                continue;
            const QString built = joinPath(path, name);
            step(walklabels::AddFile, [&] {
                const std::optional<int> attributes = fileSystem.openableFileAttributes(built);
                if (attributes && *attributes != HiddenArchiveFile)
                    observer.fileFound(normalizeBackslashes(built));
            });
        }
    }
}

void walkFolderTree(FileSystem& fileSystem, const AnsiCodePage& codePage, const QString& folder, const QString& pattern,
                    FolderWalkObserver& observer)
{
    // A root comes with its separator and so stands here with two; normalizeBackslashes
    // takes the entries built from it back to one.
    filesOfFolders(fileSystem, subFolderTree(fileSystem, codePage, folder + QDir::separator(), observer), pattern,
                   observer);
}

} // namespace glyphtally
