#pragma once

#include "platform/AnsiCodePage.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <set>
#include <utility>

namespace glyphtally {

class ErrorReportBox;
class EventLoop;
class FileSystem;

// Lists the folders of a tree breadth-first for one walk. Each real directory is taken
// once, so a symbolic link back up the tree does not walk the same folders again and again.
class SubFolderWalk
{
public:
    SubFolderWalk(FileSystem& fileSystem, EventLoop& eventLoop, ErrorReportBox& errorBox, AnsiCodePage codePage);

    // Appends to folders (paths ending in a separator) the sub-folders below them, level by
    // level, each parent's in listing order. A folder whose listing is refused (error 70) or
    // gone (76) is removed; protected folders (attributes exactly 22 or 1046) are neither
    // walked nor returned unless they are a root. Yields once per folder opened, per
    // sub-folder entry and per folder appended. Traps its own failures.
    void GetSubDirectories2016(QStringList& folders, bool recurse);

private:
    bool isProtected(const QString& path);
    bool takesSubFolder(const QString& name) const;
    bool listSubFolders(const QString& path, QStringList& folders, QStringList& names);
    void rememberFolder(const QString& path);
    bool isNewFolder(const QString& path);

    FileSystem& fileSystem_;
    EventLoop& eventLoop_;
    ErrorReportBox& errorBox_;
    AnsiCodePage codePage_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> knownFolders_; // device and inode
};

} // namespace glyphtally
