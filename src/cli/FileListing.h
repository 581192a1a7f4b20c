#pragma once

namespace glyphtally {

struct CounterOptions;

// glyphtally --list-files: writes the files a --count of the same paths (and --codepage)
// reads, in the order it reads them, each ended by NUL, and tells on standard error what the
// count tells of the folders it walks. Returns the count's exit status for the same fault:
// 0; 1 when a folder could not be walked, there is no file at all ("No files added."), the
// code-page setting is unusable or the list could not be written.
int runListFiles(const CounterOptions& options);

} // namespace glyphtally
