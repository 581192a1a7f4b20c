#pragma once

#include "ResultCells.h"

#include <QString>

#include <optional>
#include <vector>

namespace glyphtally {

class XlsxWorkbookWriter;

// A cell's value: a text, or a number shown as that text.
struct WorksheetValue
{
    QString text;
    std::optional<double> number;

    static WorksheetValue fromText(const QString& text) { return {text, std::nullopt}; }
    // A results cell: a number where it holds one (the count), else its text; a character is
    // always text, so "=", "+", "-" or "@" stay the characters they are, never formulas.
    static WorksheetValue fromCell(const ResultRow& row, ResultsColumn column);
};

// The one worksheet of the workbook being exported, held in memory until it is shown.
// Rows and columns are numbered from 1; a cell outside the spreadsheet's grid, or a text
// longer than a cell holds, is refused as the spreadsheet refuses it.
class Worksheet
{
public:
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    static constexpr qsizetype MaxTextLength = 32767;

    void setCell(int row, int column, WorksheetValue value); // throws Failure
    // Widens or narrows every column that holds something to its longest text.
    void autofitColumns();

    void writeTo(XlsxWorkbookWriter& writer) const;

private:
    struct Cell
    {
        int column;
        WorksheetValue value;
    };
    using Row = std::vector<Cell>; // in rising column order

    std::vector<Row> rows_; // row n is rows_[n - 1]
    std::vector<std::optional<double>> widths_;
};

} // namespace glyphtally
