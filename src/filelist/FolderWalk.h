#pragma once

// Folder trees turned into the files they hold, as the file list and the headless counter
// take them. Failures come back as data, each with the label of the step that failed, for
// the caller to show: the window as its error box, the counter as a line.

#include "platform/FailureRecord.h"

#include <QString>
#include <QStringList>

namespace glyphtally {

class AnsiCodePage;
class FileSystem;

// The labels of the walk's steps. The walk of the sub-folders has a code location of its own
// in the window's error box; the listing of each folder's files is reported as the caller's.
namespace walklabels {
// The sub-folders.
inline constexpr int RememberFolder = 112;
inline constexpr int PassFolder = 114;
inline constexpr int TestProtectedFolder = 116;
inline constexpr int PassSubFolderName = 120;
inline constexpr int TakeSubFolder = 132;
inline constexpr int WalkNextLevel = 150;
inline constexpr int PassNewFolder = 156;
inline constexpr int TestProtectedNewFolder = 158;
inline constexpr int AppendNewFolder = 160;
// The files, in the caller's steps.
inline constexpr int WalkSubFolders = 114;
inline constexpr int ListFiles = 120;
inline constexpr int AddFile = 128;
} // namespace walklabels

struct FolderWalkFailure
{
    enum class Stage { SubFolders, Files };

    FailureRecord failure;
    Stage stage;
    int label;
};

// Told of what a walk finds, as it goes.
class FolderWalkObserver
{
public:
    virtual ~FolderWalkObserver() = default;
    virtual void fileFound(const QString& path) = 0;
    // A step failed and the walk goes on with the next. Called while the failure is being
    // handled; a failure thrown here ends the walk.
    virtual void stepFailed(const FolderWalkFailure& failure) = 0;
    // Between steps: where the window lets its events be handled.
    virtual void pace() {}
};

// The folders of the tree below folder (a path ending in a separator), breadth-first, each
// parent's in listing order, each ending in a separator; folder itself comes first. Each
// real directory is taken once, so a symbolic link back up the tree does not walk the same
// folders again and again. A folder whose listing is refused (error 70) or gone (76) is left
// out; protected folders (attributes exactly 22 or 1046) are neither walked nor returned,
// unless one is folder itself; names with bad characters and overlong paths are not walked.
// Paces once per folder opened, per sub-folder name and per folder taken.
QStringList subFolderTree(FileSystem& fileSystem, const AnsiCodePage& codePage, const QString& folder,
                          FolderWalkObserver& observer);

// Every file of the folders (paths ending in a separator) that matches pattern, folder by
// folder, in listing order: names beginning with "~" and hidden writable files (attributes
// exactly 34) are skipped, and only what opens as a regular file is taken. Paces once per
// folder.
void filesOfFolders(FileSystem& fileSystem, const QStringList& folders, const QString& pattern,
                    FolderWalkObserver& observer);

// Both: every file of the tree below folder (a path without a trailing separator).
void walkFolderTree(FileSystem& fileSystem, const AnsiCodePage& codePage, const QString& folder, const QString& pattern,
                    FolderWalkObserver& observer);

} // namespace glyphtally
