#pragma once

#include <QString>

#include <optional>

namespace glyphtally {

class SettingsStore;

// What a count counts, as the window's context menu chooses it for the next run, with the
// values the headless counter's options take: the unit ("characters", "graphemes"), the
// normalization applied first ("none", "NFC", "NFD", "NFKC", "NFKD") and case folding.
// Kept in the settings as "CountUnit", "Normalization" and "FoldCase".
enum class CountUnit { Characters, Graphemes };
enum class Normalization { None, Nfc, Nfd, Nfkc, Nfkd };

struct WindowCountOptions
{
    CountUnit unit = CountUnit::Characters;
    Normalization normalization = Normalization::None;
    bool foldCase = false;

    friend bool operator==(const WindowCountOptions&, const WindowCountOptions&) = default;
};

// The options kept in the settings; a value that names nothing counts as the default.
WindowCountOptions rememberedCountOptions(SettingsStore& settings);
// Throws Failure when the store cannot be written.
void rememberCountOptions(SettingsStore& settings, const WindowCountOptions& options);

QString unitName(CountUnit unit);
QString normalizationName(Normalization normalization);
std::optional<CountUnit> unitNamed(const QString& name);
std::optional<Normalization> normalizationNamed(const QString& name);

} // namespace glyphtally
