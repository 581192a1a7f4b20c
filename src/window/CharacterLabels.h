#pragma once

#include <QString>

namespace glyphtally {

// A visible stand-in for a character that would otherwise show as an empty-looking cell
// (a tab, a control or format character, a special space, a joiner, a variation selector, a
// lone surrogate): "TAB", "NBSP", "ZWJ", "VS16", "U+200B"; empty for a character that shows
// itself.
QString characterLabel(char32_t character);

// What a character that shows itself is drawn as: a combining mark on a dotted circle
// (U+25CC), as a character table shows it, since alone it would sit on nothing; else the
// character.
QString drawnCharacter(char32_t character);

// What stands for the character where a single text names it (a chart's axis): its label,
// or the character as drawn.
QString shownCharacter(char32_t character);

// Drawn from the emoji font: the character is presented as an emoji unless asked otherwise.
bool drawnAsEmoji(char32_t character);

// "U+00E9 LATIN SMALL LETTER E WITH ACUTE", "U+1F600 GRINNING FACE".
QString characterDescription(char32_t character);

// A count's share of its block's total, in percent with one decimal: "12.5%".
QString shareOfTotal(qint64 count, qint64 total);

// The system's colour emoji font.
inline constexpr char16_t EmojiFontFamily[] = u"Noto Color Emoji";

} // namespace glyphtally
