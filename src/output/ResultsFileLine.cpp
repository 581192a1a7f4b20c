#include "ResultsFileLine.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

void appendResultsFileLine(QString& text, std::initializer_list<QStringView> cells)
{
    // A line of its own is made in one piece; appended to a longer text, the text's own
    // growth serves better than reserving for each line.
    if (text.isEmpty()) {
        qsizetype length = 2 * qsizetype(cells.size());
        for (const QStringView cell : cells)
            length += cell.size();
        text.reserve(length);
    }
    bool first = true;
    for (const QStringView cell : cells) {
        if (!first)
            text += u'\t';
        text += cell;
        first = false;
    }
    text += u"\r\n"_s;
}

} // namespace glyphtally
