#pragma once

#include <QString>

namespace glyphtally {

// A code point's general category by its short alias: "Lu", "Mn", "Cf".
QString generalCategoryName(char32_t codePoint);
// The script a code point belongs to, by its long name: "Latin", "Devanagari", "Common".
QString scriptName(char32_t codePoint);
// Drawn as nothing where it is not understood (a joiner, a variation selector, a tag), so a
// font need not have a glyph for it.
bool isDefaultIgnorable(char32_t codePoint);
// Drawn as a colour emoji unless a variation selector asks for text.
bool hasEmojiPresentation(char32_t codePoint);

} // namespace glyphtally
