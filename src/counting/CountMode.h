#pragma once

namespace glyphtally {

// One table of the characters of all the files, or one table for each file in list order.
enum class CountMode { OneCountForAllFiles, SeparateCountsPerFile };

} // namespace glyphtally
