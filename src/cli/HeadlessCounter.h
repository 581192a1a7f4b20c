#pragma once

namespace glyphtally {

struct CounterOptions;

// glyphtally --count: counts the files as the window's text run (with --word its
// word-processor run) counts the same list, a folder standing for every file of its tree,
// and writes the rows as "Save Results As Text File" would after that run: to standard
// output, or to FILE. Either gets nothing unless the count succeeds. --jobs N counts with N
// threads; the rows are the same whatever N is. With --partial it writes the files' tally
// instead (docs/partial-format.md), for runMerge. Returns the exit status: 0; 1 when a file
// could not be read (it is named on standard error and counted as empty), the count failed
// or the output could not be written; 2 for a usage error.
int runCount(const CounterOptions& options);

// glyphtally --merge: writes what one --count over all the files of the partial counts, in
// the order given, writes, with the same exit status. Partial counts that were not made
// alike, or are not partial counts of this version, are a usage error; a damaged one fails
// with 1.
int runMerge(const CounterOptions& options);

} // namespace glyphtally
