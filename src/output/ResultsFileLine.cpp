/*
 * Writes one tab-separated results line; the mode overload hands the mode's columns to the column
 * overload.
 */
#include "ResultsFileLine.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

void appendResultsFileLine(QString& text, const ResultRow& row, CountMode mode)
{
    appendResultsFileLine(text, row, resultsColumns(mode));
}

void appendResultsFileLine(QString& text, const ResultRow& row, std::span<const ResultsColumn> columns)
{
    bool first = true;
    for (const ResultsColumn column : columns) {
        // Tabs go only between cells, so the last cell is followed directly by CR LF.
        if (!first)
            text += u'\t';
        appendCellText(text, row, column);
        first = false;
    }
    text += u"\r\n"_s;
}

} // namespace glyphtally
