#pragma once

#include <QString>

namespace glyphtally {

// The Unicode name of a code point, from ICU's character database: the formal name, or for
// code points without one a label such as "<control-0009>" or "<lead surrogate-D83D>".
QString unicodeName(char32_t codePoint);

} // namespace glyphtally
