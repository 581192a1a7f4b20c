#pragma once

#include <QString>

namespace glyphtally {

class AnsiCodePage;
class FileSystem;
class SettingsStore;
class TextEncodingRule;

// True when the path's last-modification time can be read; never fails.
bool FileExists(FileSystem& fileSystem, const QString& path);

// True when the path's attributes have the directory bit; any failure gives false.
bool IsDirectory(FileSystem& fileSystem, const QString& path);

// A file or folder name joined to a folder with the native separator.
QString JoinPath(const QString& folder, const QString& name);

// The code page named by setting "CodePage", else the system's (UTF-8 under a UTF-8
// locale). Throws Failure (5) for a name ICU does not know.
AnsiCodePage configuredCodePage(SettingsStore& settings);

// The 8-bit page for what must be read or coded byte by byte: the configured page, unless
// that is the system's UTF-8, which gives setting "FallbackCodePage" (windows-1252 by
// default) instead.
AnsiCodePage configuredEightBitCodePage(SettingsStore& settings);

// How text files are read: in the page setting "CodePage" names, exactly, when it is
// given; each in its own encoding (falling back on the 8-bit page) under a UTF-8 system
// page; else in the system page.
TextEncodingRule configuredTextEncoding(SettingsStore& settings);

} // namespace glyphtally
