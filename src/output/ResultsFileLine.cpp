#include "ResultsFileLine.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

QString resultsFileLine(const ListViewModel::Item& row, CountMode mode)
{
    const auto cell = [&row](int subItem) { return row.subItems.value(subItem - 1); };
    QString line = row.text + u'\t' + cell(1);
    if (mode == CountMode::SeparateCountsPerFile)
        line += u'\t' + cell(2);
    return line + u"\r\n"_s;
}

} // namespace glyphtally
