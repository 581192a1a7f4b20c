#pragma once

#include <QString>

namespace glyphtally {

class AnsiCodePage;
class FileSystem;
class SettingsStore;

// True when the path's last-modification time can be read; never fails.
bool FileExists(FileSystem& fileSystem, const QString& path);

// True when the path's attributes have the directory bit; any failure gives false.
bool IsDirectory(FileSystem& fileSystem, const QString& path);

// A file or folder name joined to a folder with the native separator.
QString JoinPath(const QString& folder, const QString& name);

// The ANSI code page named by setting "CodePage", windows-1252 by default.
AnsiCodePage configuredCodePage(SettingsStore& settings);

} // namespace glyphtally
