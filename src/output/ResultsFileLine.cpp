#include "ResultsFileLine.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

QString resultsFileLine(const ListViewModel::Item& row, CountMode mode)
{
    const bool separate = mode == CountMode::SeparateCountsPerFile;
    const QString first = row.subItems.value(0);
    const QString second = separate ? row.subItems.value(1) : QString();
    // Made in one piece: a headless count of many files writes millions of these lines.
    QString line;
    line.reserve(row.text.size() + first.size() + second.size() + 4);
    line += row.text;
    line += u'\t';
    line += first;
    if (separate) {
        line += u'\t';
        line += second;
    }
    line += u"\r\n"_s;
    return line;
}

} // namespace glyphtally
