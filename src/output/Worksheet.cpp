/*
 * Holds the exported sheet in memory as sparse rows of cells, sorted by column. setCell checks a
 * cell and inserts or replaces it, autofitColumns derives column widths from the stored texts, and
 * writeTo sends the widths and then the cells to the workbook writer. Call autofitColumns after
 * the last setCell so the widths match the final contents.
 */
#include "Worksheet.h"

#include "counting/CharacterLength.h"
#include "platform/Failure.h"
#include "platform/spreadsheet/XlsxWorkbookWriter.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// What the spreadsheet says when a cell assignment is refused.
Failure refusedByTheSpreadsheet()
{
    return Failure(1004, u"Application-defined or object-defined error"_s);
}

// The spreadsheet's widest column, in characters.
constexpr double MaxColumnWidth = 255;

} // namespace

WorksheetValue WorksheetValue::fromCell(const ResultRow& row, ResultsColumn column)
{
    // The text is kept even for a number, because width fitting measures the text that is shown.
    const QString text = cellText(row, column);
    if (const std::optional<std::int64_t> number = cellNumber(row, column))
        return {text, static_cast<double>(*number)};
    return fromText(text);
}

void Worksheet::setCell(int row, int column, WorksheetValue value)
{
    // The check comes before anything grows, so a refused cell leaves the sheet unchanged.
    if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns || value.text.size() > MaxTextLength)
        throw refusedByTheSpreadsheet();
    // Rows are created up to the one asked for; the rows skipped over stay as empty vectors.
    if (rows_.size() < static_cast<std::size_t>(row))
        rows_.resize(static_cast<std::size_t>(row));
    Row& cells = rows_[static_cast<std::size_t>(row - 1)];
    // A binary search keeps each row in rising column order. Setting the same cell twice replaces
    // its value instead of adding a second cell.
    const auto place = std::lower_bound(cells.begin(), cells.end(), column,
                                        [](const Cell& cell, int wanted) { return cell.column < wanted; });
    if (place != cells.end() && place->column == column)
        place->value = std::move(value);
    else
        cells.insert(place, Cell{column, std::move(value)});
}

void Worksheet::autofitColumns()
{
    // Widths are recomputed from scratch on each call. A column with no cell keeps an empty width
    // and is not written.
    widths_.clear();
    for (const Row& cells : rows_) {
        for (const Cell& cell : cells) {
            if (widths_.size() < static_cast<std::size_t>(cell.column))
                widths_.resize(static_cast<std::size_t>(cell.column));
            std::optional<double>& width = widths_[static_cast<std::size_t>(cell.column - 1)];
            // One character more than the text, for the margins on either side.
            const double fitted = std::min(MaxColumnWidth, static_cast<double>(characterLength(cell.value.text)) + 1);
            // The widest cell in a column wins. For example, "Count" has 5 characters and gives
            // width 6; any width is capped at 255.
            width = std::max(width.value_or(0), fitted);
        }
    }
}

void Worksheet::writeTo(XlsxWorkbookWriter& writer) const
{
    for (std::size_t c = 0; c < widths_.size(); ++c) {
        if (widths_[c])
            writer.setColumnWidth(static_cast<int>(c) + 1, *widths_[c]);
    }
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        for (const Cell& cell : rows_[r]) {
            const int row = static_cast<int>(r) + 1;
            // A number is written as a numeric cell, so the spreadsheet treats it as a value;
            // everything else is written as text.
            if (cell.value.number)
                writer.writeNumber(row, cell.column, *cell.value.number);
            else
                writer.writeText(row, cell.column, cell.value.text);
        }
    }
}

} // namespace glyphtally
