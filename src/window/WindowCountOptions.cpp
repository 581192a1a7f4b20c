/*
 * Translates the count options to and from the words kept in the settings, with one name table per
 * enum, used both for writing and for reading. Reading starts from a default WindowCountOptions
 * and replaces a field only when its setting names a value in the table; writing stores all three
 * settings on every call.
 */
#include "WindowCountOptions.h"

#include "platform/NamedValues.h"
#include "platform/seams/SettingsStore.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr char16_t UnitKey[] = u"CountUnit";
constexpr char16_t NormalizationKey[] = u"Normalization";
constexpr char16_t FoldCaseKey[] = u"FoldCase";

constexpr NamedValue<CountUnit> UnitNames[] = {
    {CountUnit::Characters, u"characters"},
    {CountUnit::Graphemes, u"graphemes"},
};
constexpr NamedValue<Normalization> NormalizationNames[] = {
    {Normalization::None, u"none"}, {Normalization::Nfc, u"NFC"},   {Normalization::Nfd, u"NFD"},
    {Normalization::Nfkc, u"NFKC"}, {Normalization::Nfkd, u"NFKD"},
};

} // namespace

QString unitName(CountUnit unit)
{
    return nameOf<CountUnit>(UnitNames, unit);
}

QString normalizationName(Normalization normalization)
{
    return nameOf<Normalization>(NormalizationNames, normalization);
}

std::optional<CountUnit> unitNamed(const QString& name)
{
    return valueNamed<CountUnit>(UnitNames, name);
}

std::optional<Normalization> normalizationNamed(const QString& name)
{
    return valueNamed<Normalization>(NormalizationNames, name);
}

WindowCountOptions rememberedCountOptions(SettingsStore& settings)
{
    WindowCountOptions options;
    // A missing or unknown name gives no value, so the field keeps its default: "words" leaves the
    // unit at Characters.
    options.unit = unitNamed(settings.read(QString::fromUtf16(UnitKey), {})).value_or(options.unit);
    options.normalization =
        normalizationNamed(settings.read(QString::fromUtf16(NormalizationKey), {})).value_or(options.normalization);
    // Only the exact text "True" turns case folding on; "true", "1" or a missing setting leaves it
    // off.
    options.foldCase = settings.read(QString::fromUtf16(FoldCaseKey), {}) == u"True"_s;
    return options;
}

void rememberCountOptions(SettingsStore& settings, const WindowCountOptions& options)
{
    settings.write(QString::fromUtf16(UnitKey), unitName(options.unit));
    settings.write(QString::fromUtf16(NormalizationKey), normalizationName(options.normalization));
    // Written as True or False, the form the reader above compares against.
    settings.write(QString::fromUtf16(FoldCaseKey), options.foldCase ? u"True"_s : u"False"_s);
}

} // namespace glyphtally
