#pragma once

#include <QString>

namespace glyphtally {

// Windows wildcard rules: "*" any run, "?" one character, case ignored, "*.*" every name.
// As on Windows, where the short 8.3 name is matched too, a pattern whose extension has
// exactly three characters also matches longer extensions that begin with them ("*.doc"
// matches "a.docx").
bool wildcardMatches(const QString& pattern, const QString& name);

} // namespace glyphtally
