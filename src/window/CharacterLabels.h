#pragma once

#include <QString>

namespace glyphtally {

// A visible stand-in for a character that would otherwise show as an empty-looking cell
// (a tab, a control or format character, a special space, a lone surrogate): "TAB",
// "NBSP", "U+200B"; empty for a character that shows itself.
QString characterLabel(char32_t character);

// "U+00E9 LATIN SMALL LETTER E WITH ACUTE", "U+1F600 GRINNING FACE".
QString characterDescription(char32_t character);

// A count's share of its block's total, in percent with one decimal: "12.5%".
QString shareOfTotal(qint64 count, qint64 total);

} // namespace glyphtally
