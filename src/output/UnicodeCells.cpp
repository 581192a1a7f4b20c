#include "UnicodeCells.h"

#include "platform/UnicodeNames.h"
#include "platform/UnicodeProperties.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

QString shareText(std::int64_t count, std::int64_t total)
{
    if (total <= 0 || count < 0)
        return {};
    return QString::number(100.0 * static_cast<double>(count) / static_cast<double>(total), 'f', 2) + u'%';
}

} // namespace

QString codePointText(char32_t character)
{
    return u"U+%1"_s.arg(static_cast<uint>(character), 4, 16, QChar(u'0')).toUpper();
}

QString unicodeCellText(const ResultRow& row, ResultsColumn column)
{
    const std::optional<char32_t> character = codePointOf(row);
    if (!character)
        return {};
    switch (column) {
    case ResultsColumn::CodePoints:
        return codePointText(*character);
    case ResultsColumn::Name:
        return unicodeName(*character);
    case ResultsColumn::Category:
        return generalCategoryName(*character);
    case ResultsColumn::Script:
        return scriptName(*character);
    case ResultsColumn::Share:
        return shareText(row.count, row.tableTotal);
    case ResultsColumn::InFont:
        return row.inFont ? (*row.inFont ? u"yes"_s : u"no"_s) : QString();
    case ResultsColumn::File:
    case ResultsColumn::Character:
    case ResultsColumn::Count:
        break;
    }
    return {};
}

} // namespace glyphtally
