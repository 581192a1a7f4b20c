#pragma once

#include <QStringList>

#include <cstdint>
#include <vector>

namespace glyphtally {

// Every distinct character of a text with its number of occurrences: two parallel
// sequences indexed from 0. A key is one character (one UTF-16 code unit, or the surrogate
// pair of a character beyond U+FFFF), or "SPC" for the space, or "-1" for an empty text
// (count -1).
struct FrequencyTable
{
    QStringList keys;
    std::vector<std::int32_t> counts;

    friend bool operator==(const FrequencyTable&, const FrequencyTable&) = default;
};

inline constexpr char16_t SpaceKey[] = u"SPC";
inline constexpr char16_t EmptyTextKey[] = u"-1";

} // namespace glyphtally
