#pragma once

#include <cstdint>
#include <vector>

namespace glyphtally {

// A text's characters ordered by falling count, each with its number of occurrences. A
// character is a code point, or a lone surrogate as it stood in the text; the space is an
// entry like any other (counted, never listed as a row). An empty text gives the one entry
// (EmptyTextMark, -1).
struct FrequencyTable
{
    struct Entry
    {
        char32_t character;
        std::int32_t count;

        friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> entries;

    friend bool operator==(const FrequencyTable&, const FrequencyTable&) = default;
};

// The character of an empty text's one entry, shown as "-1": no character at all.
inline constexpr char32_t EmptyTextMark = 0xFFFFFFFF;

} // namespace glyphtally
