#pragma once

#include "output/ResultCells.h"
#include "window/ResultsListModel.h"

#include <QString>

#include <optional>
#include <vector>

namespace glyphtally {

class SettingsStore;

// What a person chose for the results list, kept in the settings so the next start shows
// the list the same way: the order ("SortColumn" and "SortReversed"), the columns added to
// the designed ones ("AddedColumns", their names joined by commas) and the font the rows are
// checked against ("FontFile"). A column is named as the headless counter's --columns names
// it: "character", "count", "codepoints", "name", "category", "script", "share".
struct ResultsListChoices
{
    ResultsOrder order;
    std::vector<ResultsColumn> addedColumns;
    QString fontFile;
};

// What the settings hold; names that name nothing are left out.
ResultsListChoices rememberedResultsListChoices(SettingsStore& settings);
// Each throws Failure when the store cannot be written.
void rememberOrder(SettingsStore& settings, const ResultsOrder& order);
void rememberAddedColumns(SettingsStore& settings, const std::vector<ResultsColumn>& columns);
void rememberFontFile(SettingsStore& settings, const QString& path);

// The columns a person may add, in the order they stand when added.
std::span<const ResultsColumn> addableColumns();

} // namespace glyphtally
