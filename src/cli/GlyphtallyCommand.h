#pragma once

#include <QStringList>

#include <optional>

namespace glyphtally {

// What glyphtally does with the arguments after its name, unless they ask for the window:
// the help or the version on standard output, a usage error (one line naming the fault and
// one pointing to --help, exit 2), a count or a merge, with their path lists read first.
// Returns the exit status, or none when the window is to open.
std::optional<int> runUnlessWindow(const QStringList& arguments);

} // namespace glyphtally
