#include "ResultsColumns.h"

#include "output/ResultCells.h"
#include "window/FontCoverage.h"
#include "window/ListViewWidget.h"
#include "window/ResultsListModel.h"

#include <QHeaderView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// The columns' widths in twips, as the design lays them out.
constexpr int OneCountWidths[] = {3000, 3000};
constexpr int SeparateCountsWidths[] = {4500, 1500, 1500};

// An added column's width in twips: room for its usual texts.
int addedColumnWidth(ResultsColumn column)
{
    switch (column) {
    case ResultsColumn::Name:
        return 4200;
    case ResultsColumn::InFont:
        return 2400;
    case ResultsColumn::CodePoints:
    case ResultsColumn::Script:
        return 1500;
    default:
        return 1200;
    }
}

// The caption a column shows: the font's name over the column that says what it draws.
QString shownCaption(const ResultsListModel& resultsList, ResultsColumn column)
{
    if (column == ResultsColumn::InFont && resultsList.fontCoverage())
        return u"In "_s + resultsList.fontCoverage()->familyName();
    return columnCaption(column);
}

// The header's arrow: up where the rows rise (characters, texts), down where counts fall.
Qt::SortOrder indicatorOrder(const ResultsOrder& order)
{
    const bool falling = order.column == ResultsColumn::Count || order.column == ResultsColumn::Share;
    return falling != order.reversed ? Qt::DescendingOrder : Qt::AscendingOrder;
}

} // namespace

void showResultsOrder(const ResultsListModel& resultsList, ListViewWidget& resultsView, CountMode mode)
{
    const ResultsOrder& order = resultsList.order();
    const std::span<const ResultsColumn> columns = resultsList.columnsFor(mode);
    const auto sorted = order.column ? std::ranges::find(columns, *order.column) : columns.end();
    resultsView.header()->setSortIndicatorShown(sorted != columns.end());
    if (sorted != columns.end())
        resultsView.header()->setSortIndicator(static_cast<int>(sorted - columns.begin()), indicatorOrder(order));
}

void selectCountMode(ResultsListModel& resultsList, ListViewWidget& resultsView, CountMode mode)
{
    resultsList.removeAllItems();
    layOutResultsColumns(resultsList, resultsView, mode);
}

void layOutResultsColumns(ResultsListModel& resultsList, ListViewWidget& resultsView, CountMode mode)
{
    resultsList.removeAllColumns();
    const std::span<const ResultsColumn> columns = resultsList.columnsFor(mode);
    for (const ResultsColumn column : columns)
        resultsList.addColumn(shownCaption(resultsList, column));
    const std::span<const int> widths =
        mode == CountMode::SeparateCountsPerFile ? std::span<const int>(SeparateCountsWidths) : OneCountWidths;
    for (std::size_t c = 0; c < columns.size(); ++c)
        resultsView.setColumnWidthInTwips(static_cast<int>(c) + 1,
                                          c < widths.size() ? widths[c] : addedColumnWidth(columns[c]));
    showResultsOrder(resultsList, resultsView, mode);
}

} // namespace glyphtally
