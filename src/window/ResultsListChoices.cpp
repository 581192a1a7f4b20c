/*
 * Reads the results list's choices from a SettingsStore and writes each back under its own key.
 * Reading checks every stored name, so a removed or mistyped column falls away instead of reaching
 * the model. Writing passes any Failure from the store on to the caller.
 */
#include "ResultsListChoices.h"

#include "platform/seams/SettingsStore.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr char16_t SortColumnKey[] = u"SortColumn";
constexpr char16_t SortReversedKey[] = u"SortReversed";
constexpr char16_t AddedColumnsKey[] = u"AddedColumns";
constexpr char16_t FontFileKey[] = u"FontFile";

// Also the order added columns stand in, whatever order they were chosen.
constexpr std::array AddableColumns{ResultsColumn::CodePoints, ResultsColumn::Name, ResultsColumn::Category,
                                    ResultsColumn::Script, ResultsColumn::Share};

QString key(const char16_t* name)
{
    return QString::fromUtf16(name);
}

} // namespace

std::span<const ResultsColumn> addableColumns()
{
    return AddableColumns;
}

ResultsListChoices rememberedResultsListChoices(SettingsStore& settings)
{
    ResultsListChoices choices;
    // An unknown name gives no column, so the rows stay as counted; reversed needs a column and
    // exactly "True".
    choices.order.column = columnNamed(settings.read(key(SortColumnKey), {}));
    choices.order.reversed = choices.order.column && settings.read(key(SortReversedKey), {}) == u"True"_s;
    // "name, share,,name,count" gives Name then Share: empty parts are skipped, names trimmed, a
    // repeat dropped and count, which cannot be added, left out.
    for (const QString& name : settings.read(key(AddedColumnsKey), {}).split(u',', Qt::SkipEmptyParts)) {
        const std::optional<ResultsColumn> column = columnNamed(name.trimmed());
        if (column && std::ranges::find(AddableColumns, *column) != AddableColumns.end() &&
            std::ranges::find(choices.addedColumns, *column) == choices.addedColumns.end())
            choices.addedColumns.push_back(*column);
    }
    choices.fontFile = settings.read(key(FontFileKey), {});
    return choices;
}

void rememberOrder(SettingsStore& settings, const ResultsOrder& order)
{
    // The as-counted order is written as an empty column name.
    settings.write(key(SortColumnKey), order.column ? columnName(*order.column) : QString());
    settings.write(key(SortReversedKey), order.reversed ? u"True"_s : u"False"_s);
}

void rememberAddedColumns(SettingsStore& settings, const std::vector<ResultsColumn>& columns)
{
    QStringList names;
    for (const ResultsColumn column : columns)
        names << columnName(column);
    // Written in the list's own order, joined by commas as reading splits them.
    settings.write(key(AddedColumnsKey), names.join(u','));
}

void rememberFontFile(SettingsStore& settings, const QString& path)
{
    settings.write(key(FontFileKey), path);
}

} // namespace glyphtally
