#pragma once

#include <QString>

namespace glyphtally {

// The Unicode name of a code point: the formal name from ICU's character database, the
// formal alias of a C0 control ("CHARACTER TABULATION"), or for other code points without a
// name a label such as "<control-0085>" or "<lead surrogate-D83D>".
QString unicodeName(char32_t codePoint);

} // namespace glyphtally
