/*
 * Gives a code point's Unicode name. C0 controls and DELETE come from a fixed alias table; other
 * code points come from ICU, trying the formal name first and then ICU's extended label.
 */
#include "UnicodeNames.h"

#include <unicode/uchar.h>

#include <iterator>

namespace glyphtally {

namespace {

// The formal aliases of the C0 controls and DELETE, which have no character name of their
// own and which ICU's name lookup does not give.
constexpr const char* ControlNames[] = {
    "NULL",
    "START OF HEADING",
    "START OF TEXT",
    "END OF TEXT",
    "END OF TRANSMISSION",
    "ENQUIRY",
    "ACKNOWLEDGE",
    "ALERT",
    "BACKSPACE",
    "CHARACTER TABULATION",
    "LINE FEED",
    "LINE TABULATION",
    "FORM FEED",
    "CARRIAGE RETURN",
    "SHIFT OUT",
    "SHIFT IN",
    "DATA LINK ESCAPE",
    "DEVICE CONTROL ONE",
    "DEVICE CONTROL TWO",
    "DEVICE CONTROL THREE",
    "DEVICE CONTROL FOUR",
    "NEGATIVE ACKNOWLEDGE",
    "SYNCHRONOUS IDLE",
    "END OF TRANSMISSION BLOCK",
    "CANCEL",
    "END OF MEDIUM",
    "SUBSTITUTE",
    "ESCAPE",
    "INFORMATION SEPARATOR FOUR",
    "INFORMATION SEPARATOR THREE",
    "INFORMATION SEPARATOR TWO",
    "INFORMATION SEPARATOR ONE",
};

} // namespace

QString unicodeName(char32_t codePoint)
{
    // Code points 0 to 31 index the table directly, so 9 gives CHARACTER TABULATION.
    if (codePoint < std::size(ControlNames))
        return QString::fromLatin1(ControlNames[codePoint]);
    if (codePoint == 0x7F)
        return QStringLiteral("DELETE");
    // A name longer than 128 bytes makes ICU report an error, so that choice is skipped.
    char buffer[128];
    // The extended choice also labels code points with no formal name, so it is tried only after
    // the formal name fails.
    for (const UCharNameChoice choice : {U_UNICODE_CHAR_NAME, U_EXTENDED_CHAR_NAME}) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            u_charName(static_cast<UChar32>(codePoint), choice, buffer, static_cast<int32_t>(sizeof buffer), &status);
        if (U_SUCCESS(status) && length > 0)
            return QString::fromLatin1(buffer, length);
    }
    // Empty when neither choice gives a name.
    return {};
}

} // namespace glyphtally
