/*
 * Wraps ICU property lookups for one code point, turning ICU's numeric values into the alias
 * strings or booleans callers display.
 */
#include "UnicodeProperties.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace glyphtally {

namespace {

UChar32 icuCodePoint(char32_t codePoint)
{
    return static_cast<UChar32>(codePoint);
}

} // namespace

QString generalCategoryOf(char32_t codePoint)
{
    const auto category = static_cast<int32_t>(u_charType(icuCodePoint(codePoint)));
    // The numeric category is mapped back to its short alias, e.g. an uppercase letter gives Lu.
    return QString::fromLatin1(u_getPropertyValueName(UCHAR_GENERAL_CATEGORY, category, U_SHORT_PROPERTY_NAME));
}

QString scriptOf(char32_t codePoint)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(icuCodePoint(codePoint), &status);
    // A failed lookup yields an empty string rather than a script name.
    return U_SUCCESS(status) ? QString::fromLatin1(uscript_getName(script)) : QString();
}

QString blockOf(char32_t codePoint)
{
    const auto block = static_cast<int32_t>(ublock_getCode(icuCodePoint(codePoint)));
    return QString::fromLatin1(u_getPropertyValueName(UCHAR_BLOCK, block, U_LONG_PROPERTY_NAME));
}

bool isDefaultIgnorable(char32_t codePoint)
{
    return u_hasBinaryProperty(icuCodePoint(codePoint), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool hasEmojiPresentation(char32_t codePoint)
{
    return u_hasBinaryProperty(icuCodePoint(codePoint), UCHAR_EMOJI_PRESENTATION);
}

} // namespace glyphtally
