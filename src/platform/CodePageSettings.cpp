/*
 * Reads the code-page settings and turns them into pages and a rule for reading text files. An
 * empty "CodePage" setting means the system page; when the system page is UTF-8, 8-bit work uses
 * the "FallbackCodePage" setting instead.
 */
#include "CodePageSettings.h"

#include "platform/AnsiCodePage.h"
#include "platform/SystemCodePage.h"
#include "platform/TextEncoding.h"
#include "platform/seams/SettingsStore.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

QString namedCodePage(SettingsStore& settings)
{
    // Gives an empty string when the setting is absent, and every caller treats empty as not set.
    return settings.read(u"CodePage"_s, QString());
}

} // namespace

AnsiCodePage configuredCodePage(SettingsStore& settings)
{
    const QString named = namedCodePage(settings);
    return AnsiCodePage(named.isEmpty() ? systemCodePageName() : named);
}

AnsiCodePage configuredEightBitCodePage(SettingsStore& settings)
{
    const QString named = namedCodePage(settings);
    if (!named.isEmpty())
        return AnsiCodePage(named);
    const QString system = systemCodePageName();
    // A system page that is not UTF-8 is already an 8-bit page.
    if (!isUtf8CodePage(system))
        return AnsiCodePage(system);
    return AnsiCodePage(settings.read(u"FallbackCodePage"_s, QString::fromUtf16(AnsiCodePage::DefaultName)));
}

TextEncodingRule configuredTextEncoding(SettingsStore& settings)
{
    // Only when no page is named and the system page is UTF-8 is each file read by its content;
    // otherwise one page is used for all files.
    if (namedCodePage(settings).isEmpty() && isUtf8CodePage(systemCodePageName()))
        return TextEncodingRule::byContent(configuredEightBitCodePage(settings));
    return TextEncodingRule::exactly(configuredCodePage(settings));
}

} // namespace glyphtally
