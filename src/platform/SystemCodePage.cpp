/*
 * Finds the system code page's name by reading the platform's character set and canonicalising it
 * through ICU's aliases. ASCII or an unknown set falls back to windows-1252, and UTF-8 is
 * normalised.
 */
#include "SystemCodePage.h"

#include <unicode/ucnv.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <clocale>
#include <langinfo.h>
#include <locale.h>
#endif

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr char16_t EightBitDefault[] = u"windows-1252";

// The character set the locale's environment names, asked without touching the process's
// own locale.
QByteArray localeCharacterSet()
{
#ifdef _WIN32
    const unsigned page = GetACP();
    // Code page 65001 is reported as UTF-8; any other number n becomes "windows-n", so 1252 gives
    // windows-1252.
    return page == 65001 ? QByteArray("UTF-8") : "windows-" + QByteArray::number(page);
#else
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return QByteArray();
    const QByteArray name(nl_langinfo_l(CODESET, locale));
    // The codeset string is copied into name before the locale that owns it is freed.
    freelocale(locale);
    return name;
#endif
}

QByteArray canonicalName(const QByteArray& name)
{
    UErrorCode status = U_ZERO_ERROR;
    const char* canonical = ucnv_getAlias(name.constData(), 0, &status);
    if (U_FAILURE(status) || !canonical)
        return QByteArray();
    return QByteArray(canonical);
}

} // namespace

QString systemCodePageName()
{
    const QByteArray name = localeCharacterSet();
    const QByteArray canonical = name.isEmpty() ? QByteArray() : canonicalName(name);
    if (canonical.isEmpty() || canonical == "US-ASCII")
        return QString::fromUtf16(EightBitDefault);
    if (canonical == "UTF-8")
        return u"UTF-8"_s;
    // Other sets are returned as the platform spelled them, not in their canonical form.
    return QString::fromLatin1(name);
}

bool isUtf8CodePage(const QString& name)
{
    return canonicalName(name.toLatin1()) == "UTF-8";
}

} // namespace glyphtally
