#pragma once

// The tests a folder walk and the file list apply to names and paths.

#include <QString>
#include <QStringList>

namespace glyphtally {

class AnsiCodePage;
class FileSystem;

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

// The folder with the native separator at its end, once.
QString withSeparator(const QString& folder);

} // namespace glyphtally
