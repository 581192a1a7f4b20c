#pragma once

#include <QString>

namespace glyphtally {

// A code point's properties as Unicode's property value aliases name them, from ICU's
// character database: the general category's short alias ("Lu", "Mn"), the script's and
// the block's long aliases ("Latin", "Basic_Latin").
QString generalCategoryOf(char32_t codePoint);
QString scriptOf(char32_t codePoint);
QString blockOf(char32_t codePoint);
// A default ignorable code point (a joiner, a variation selector, a format control): text
// is drawn without a glyph for it when the font has none.
bool isDefaultIgnorable(char32_t codePoint);
// Drawn as a colour emoji unless a variation selector asks for text.
bool hasEmojiPresentation(char32_t codePoint);

} // namespace glyphtally
