#pragma once

#include <array>

namespace glyphtally {

// A single-byte code page as a table: the UTF-16 code unit of each of the 256 bytes.
using ByteTable = std::array<char16_t, 256>;

} // namespace glyphtally
