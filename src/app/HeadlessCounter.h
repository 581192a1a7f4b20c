#pragma once

#include <QStringList>

namespace glyphtally {

// glyphtally --count [--separate] [--word] [--codepage NAME] [--output FILE] PATH...
//
// Counts the files as the window's text run (with --word its word-processor run) counts
// the same list, a folder standing for every file of its tree, and writes the rows as
// "Save Results As Text File" would after that run: to standard output, or to FILE, which
// is replaced only once it is complete. Takes the arguments that follow "--count" and
// returns the exit status: 0; 1 when a file could not be read (it is named on standard
// error and counted as empty) or the rows could not be written; 2 for a usage error.
int RunHeadlessCounter(const QStringList& arguments);

} // namespace glyphtally
