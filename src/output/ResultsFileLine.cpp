#include "ResultsFileLine.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

void appendResultsFileLine(QString& text, const ResultRow& row, CountMode mode)
{
    bool first = true;
    for (const ResultsColumn column : resultsColumns(mode)) {
        if (!first)
            text += u'\t';
        appendCellText(text, row, column);
        first = false;
    }
    text += u"\r\n"_s;
}

} // namespace glyphtally
