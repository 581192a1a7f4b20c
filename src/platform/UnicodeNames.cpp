#include "UnicodeNames.h"

#include <unicode/uchar.h>

namespace glyphtally {

QString unicodeName(char32_t codePoint)
{
    char buffer[128];
    for (const UCharNameChoice choice : {U_UNICODE_CHAR_NAME, U_EXTENDED_CHAR_NAME}) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            u_charName(static_cast<UChar32>(codePoint), choice, buffer, static_cast<int32_t>(sizeof buffer), &status);
        if (U_SUCCESS(status) && length > 0)
            return QString::fromLatin1(buffer, length);
    }
    return {};
}

} // namespace glyphtally
