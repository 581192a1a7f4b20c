#pragma once

#include "platform/seams/FileSystem.h"

#include <memory>
#include <optional>

namespace glyphtally {

// Standard input read as a file is: every reader opened on it starts at its first byte, so
// that it can be read again (a text found not to be UTF-8, a partial count read twice) and
// named more than once. A regular file redirected in is read where it lies, from where its
// offset stood, and has a size; anything else (a pipe, a terminal) is kept, as it is read, in
// an unnamed temporary file, from which later readers take what came before them.
std::unique_ptr<ByteReader> openStandardInput(); // throws Failure
// None when standard input is not open.
std::optional<FileIdentity> standardInputIdentity();
bool standardInputIsRegularFile();
bool standardInputIsTerminal();

} // namespace glyphtally
