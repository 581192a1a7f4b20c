#pragma once

#include <QString>

namespace glyphtally {

// glyphtally --help: the forms of the command, every option of the option table, how paths
// and encodings are read, and the exit statuses.
QString helpText();

// glyphtally --version.
QString versionText();

} // namespace glyphtally
