#pragma once

#include <QString>

namespace glyphtally {

// "unknown option '--fromat' (did you mean '--format'?)": the option nearest to what was
// typed, preferring those of the command (a bit of commands::), when one is near enough to
// be a slip of the fingers.
QString unknownOptionMessage(const QString& typed, unsigned command);

} // namespace glyphtally
