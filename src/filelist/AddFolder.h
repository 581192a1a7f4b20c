#pragma once

// Module AddFolder: turning folder trees into entries of the file list, and the tests it
// applies to names and paths on the way.

#include <QString>
#include <QStringList>

namespace glyphtally {

class AnsiCodePage;
class ErrorReportBox;
class FileSystem;
class HandlerTrap;
class ListViewModel;
struct Services;

// Names and paths of this many characters or more are beyond the classic file functions.
inline constexpr int MaxPathLength = 260;

// True as soon as one character's code in the code page is below 32, from 127 to 159, or
// 63 (also what a character the page cannot represent gives). Under UTF-8, which holds every
// character, only a character below 32 is bad. An empty name is good.
bool nameHasBadCharacters(const QString& name, const AnsiCodePage& codePage);

// True when the path's attributes cannot be read, whatever the reason.
bool pathHasBadCharacters(FileSystem& fileSystem, const QString& path);

// True when the path opens as an existing file without asking for read access; a folder
// does not. Never fails.
bool isOpenableFile(FileSystem& fileSystem, const QString& path);

// The names of the files of folder that match pattern and can be opened, in listing order;
// none when the folder holds no match or does not exist.
QStringList filesInFolder(FileSystem& fileSystem, const QString& folder, const QString& pattern);

// Appends to fileList every file of the tree below folder (a path without a trailing
// separator) that matches pattern, folder by folder breadth-first. Names beginning with "~"
// and hidden writable files (attributes exactly 34) are skipped. The steps run in the
// caller's trap, labelled 112 to 130; the sub-folder walk keeps its own.
void addFilesFromFolderTree(HandlerTrap& step, ErrorReportBox& errorBox, ListViewModel& fileList, Services& services,
                            const QString& folder, const QString& pattern);

} // namespace glyphtally
