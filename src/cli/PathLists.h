#pragma once

#include <QStringList>

namespace glyphtally {

class FileSystem;
struct CounterOptions;

// The paths of the command line with the paths of its lists (--files-from, one a line;
// --files0-from, each ended by NUL) put in where each list stood, empty entries left out.
// A list is read through the file system, so "-" is standard input. Throws Failure whose
// description names the list.
QStringList pathsWithLists(const CounterOptions& options, FileSystem& fileSystem);

} // namespace glyphtally
