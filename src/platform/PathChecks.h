#pragma once

#include <QString>

namespace glyphtally {

class FileSystem;

// True when the path's last-modification time can be read; never fails.
bool fileExists(FileSystem& fileSystem, const QString& path);

// True when the path's attributes have the directory bit; any failure gives false.
bool isDirectory(FileSystem& fileSystem, const QString& path);

// A file or folder name joined to a folder with the native separator.
QString joinPath(const QString& folder, const QString& name);

} // namespace glyphtally
