/*
 * Presents a ResultsTable as a list model whose places (the shown order) can differ from the
 * table's own row indexes (held indexes). While a column order is set, shownOrder_ maps each place
 * to its held index; otherwise it stays empty and places equal held indexes. appendTable sorts
 * only the newly appended table and puts it after the earlier ones, while sortRows rebuilds the
 * whole mapping table by table and moves persistent indexes with their rows. Cells come from
 * columns_, cached per layout.
 */
#include "ResultsListModel.h"

#include "FontCoverage.h"

#include <algorithm>
#include <numeric>

namespace glyphtally {

namespace {

std::size_t layoutIndex(CountMode layout)
{
    return layout == CountMode::SeparateCountsPerFile ? 1 : 0;
}

enum class SortKey { CodePoint, FallingCount, Text };

// Character and code point compare code points, count and share compare counts from high to low,
// and every other column compares its cell text.
SortKey sortKeyOf(ResultsColumn column)
{
    switch (column) {
    case ResultsColumn::Character:
    case ResultsColumn::CodePoints:
        return SortKey::CodePoint;
    case ResultsColumn::Count:
    case ResultsColumn::Share:
        return SortKey::FallingCount;
    case ResultsColumn::File:
    case ResultsColumn::Name:
    case ResultsColumn::Category:
    case ResultsColumn::Script:
    case ResultsColumn::Block:
    case ResultsColumn::InFont:
        break;
    }
    return SortKey::Text;
}

} // namespace

ResultsListModel::ResultsListModel(QObject* parent) : ListViewModel(true, parent)
{
    // Fills columns_ for both layouts with the designed columns alone, so columnsFor works before
    // any columns are added.
    setAddedColumns({});
}

ResultsListModel::~ResultsListModel() = default;

void ResultsListModel::appendTable(const FrequencyTable& table, const QString& file, CountMode layout)
{
    // The new rows take held indexes first to size - 1 and form one table, so only they are
    // sorted, and their places go after the existing ones.
    const int first = table_.size();
    table_.appendTable(table, file, layout);
    if (order_.column)
        appendOrdered(first, table_.size());
    showAddedRowsSoon();
}

ResultRow ResultsListModel::row(int number) const
{
    checkItemNumber(number);
    return heldRow(held(number - 1));
}

std::span<const ResultsColumn> ResultsListModel::columnsOf(int number) const
{
    checkItemNumber(number);
    return heldColumns(held(number - 1));
}

std::span<const ResultsColumn> ResultsListModel::columnsFor(CountMode layout) const
{
    return columns_[layoutIndex(layout)];
}

const ResultsTable::Block& ResultsListModel::blockOf(int number) const
{
    checkItemNumber(number);
    return table_.blockOf(held(number - 1));
}

void ResultsListModel::setAddedColumns(std::vector<ResultsColumn> columns)
{
    added_ = std::move(columns);
    for (const CountMode layout : {CountMode::OneCountForAllFiles, CountMode::SeparateCountsPerFile}) {
        std::vector<ResultsColumn>& all = columns_[layoutIndex(layout)];
        const std::span<const ResultsColumn> designed = resultsColumns(layout);
        all.assign(designed.begin(), designed.end());
        all.insert(all.end(), added_.begin(), added_.end());
    }
}

void ResultsListModel::setFontCoverage(std::shared_ptr<const FontCoverage> font)
{
    font_ = std::move(font);
    // Any row's In Font text may change, so every cell is reported changed; an empty list has no
    // valid index range and is skipped.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

void ResultsListModel::sortRows(const ResultsOrder& order)
{
    showAddedRows();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index is tied to its held row before the mapping is replaced, so that it can
    // follow that row afterwards.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> heldBefore;
    heldBefore.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        heldBefore.push_back(held(index.row()));

    order_ = order;
    shownOrder_.clear();
    if (order_.column) {
        shownOrder_.reserve(static_cast<std::size_t>(table_.size()));
        // Each run of consecutive rows sharing one Block object, compared by address, is one
        // appended table and is sorted on its own, so tables keep their order.
        for (int first = 0; first < table_.size();) {
            int end = first + 1;
            while (end < table_.size() && &table_.blockOf(end) == &table_.blockOf(first))
                ++end;
            appendOrdered(first, end);
            first = end;
        }
    }

    // Inverts held: for shownOrder_ {2, 0, 1}, placeOf becomes {1, 2, 0}.
    std::vector<int> placeOf(static_cast<std::size_t>(table_.size()));
    for (int place = 0; place < table_.size(); ++place)
        placeOf[static_cast<std::size_t>(held(place))] = place;
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype k = 0; k < before.size(); ++k)
        after << index(placeOf[static_cast<std::size_t>(heldBefore[static_cast<std::size_t>(k)])], before[k].column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ResultsListModel::appendOrdered(int first, int end)
{
    std::vector<int> rows(static_cast<std::size_t>(end - first));
    std::iota(rows.begin(), rows.end(), first);
    const ResultsColumn column = *order_.column;
    switch (sortKeyOf(column)) {
    case SortKey::CodePoint:
        std::stable_sort(rows.begin(), rows.end(),
                         [this](int a, int b) { return table_.row(a).character < table_.row(b).character; });
        break;
    case SortKey::FallingCount:
        std::stable_sort(rows.begin(), rows.end(),
                         [this](int a, int b) { return table_.row(a).count > table_.row(b).count; });
        break;
    case SortKey::Text: {
        // Cell texts are built once per row, indexed by row - first, instead of in every
        // comparison.
        std::vector<QString> texts;
        texts.reserve(rows.size());
        for (const int row : rows)
            texts.push_back(glyphtally::cellText(heldRow(row), column));
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            return texts[static_cast<std::size_t>(a - first)] < texts[static_cast<std::size_t>(b - first)];
        });
        break;
    }
    }
    // Reversing after the stable sort also reverses rows that tie.
    if (order_.reversed)
        std::reverse(rows.begin(), rows.end());
    shownOrder_.insert(shownOrder_.end(), rows.begin(), rows.end());
}

int ResultsListModel::cellCount(int index) const
{
    return static_cast<int>(heldColumns(held(index)).size());
}

QString ResultsListModel::cellText(int index, int cell) const
{
    const int heldIndex = held(index);
    return glyphtally::cellText(heldRow(heldIndex), heldColumns(heldIndex)[static_cast<std::size_t>(cell)]);
}

void ResultsListModel::eraseHeld(int index)
{
    const int heldIndex = held(index);
    if (!shownOrder_.empty()) {
        // After the place is dropped, each held index above the removed row drops by one to match
        // the table: {2, 0, 1} losing place 0 becomes {0, 1}.
        shownOrder_.erase(shownOrder_.begin() + index);
        for (int& place : shownOrder_)
            place -= place > heldIndex ? 1 : 0;
    }
    table_.remove(heldIndex);
}

void ResultsListModel::clearHeld()
{
    table_.clear();
    shownOrder_.clear();
}

ResultRow ResultsListModel::heldRow(int heldIndex) const
{
    ResultRow row = table_.row(heldIndex);
    // The font overrides inFont only when one is set and codePointOf gives a value for the row.
    if (font_ && codePointOf(row))
        row.inFont = font_->covers(row.character);
    return row;
}

std::span<const ResultsColumn> ResultsListModel::heldColumns(int heldIndex) const
{
    // Columns follow the layout of the block the row came in, so rows of different tables can have
    // different columns.
    return columns_[layoutIndex(table_.blockOf(heldIndex).layout)];
}

} // namespace glyphtally
