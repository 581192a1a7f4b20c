#include "ResultsColumns.h"

#include "output/ResultCells.h"
#include "window/ListViewWidget.h"
#include "window/ResultsListModel.h"

namespace glyphtally {

namespace {

// The columns' widths in twips, as the design lays them out.
constexpr int OneCountWidths[] = {3000, 3000};
constexpr int SeparateCountsWidths[] = {4500, 1500, 1500};

} // namespace

void selectCountMode(ResultsListModel& resultsList, ListViewWidget& resultsView, CountMode mode)
{
    resultsList.removeAllItems();
    resultsList.removeAllColumns();
    for (const ResultsColumn column : resultsColumns(mode))
        resultsList.addColumn(columnCaption(column));
    const std::span<const int> widths =
        mode == CountMode::SeparateCountsPerFile ? std::span<const int>(SeparateCountsWidths) : OneCountWidths;
    for (std::size_t c = 0; c < widths.size(); ++c)
        resultsView.setColumnWidthInTwips(static_cast<int>(c) + 1, widths[c]);
}

} // namespace glyphtally
