#pragma once

#include <QString>

namespace glyphtally {

// The name ICU knows the system's code page by: on Windows the ANSI code page, elsewhere
// the character set of the user's locale (LC_ALL, LC_CTYPE, LANG). The C/POSIX locale's
// ASCII, and a character set ICU does not know, count as "windows-1252".
QString systemCodePageName();

// True for the names ICU gives UTF-8 ("UTF-8", "utf8", ...).
bool isUtf8CodePage(const QString& name);

} // namespace glyphtally
