#pragma once

#include <QString>

namespace glyphtally {

// Runs program in place of this process, with the arguments given (argv as main() got it,
// ending in a null pointer), in the same process: whoever started this one is then waiting
// for that one. Returns only when program cannot be started, with the system's error number.
int becomeProgram(const QString& program, char* const argv[]);

} // namespace glyphtally
