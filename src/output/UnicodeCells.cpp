/*
 * Builds the text of the Unicode columns of a result row from the row's code point, using the
 * platform's name and property lookups. A row without a code point gives empty cells in every
 * column.
 */
#include "UnicodeCells.h"

#include "platform/UnicodeNames.h"
#include "platform/UnicodeProperties.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

QString shareText(std::int64_t count, std::int64_t total)
{
    // A zero or negative total gives no share, which also avoids dividing by zero. For count 1 and
    // total 8 the cell reads "12.5".
    if (total <= 0 || count < 0)
        return {};
    return QString::number(100.0 * static_cast<double>(count) / static_cast<double>(total), 'g', 6);
}

} // namespace

QString codePointText(char32_t character)
{
    // Width 4 with zero fill pads short values: 0xE9 gives "U+00E9". Longer ones keep all their
    // digits: 0x1F600 gives "U+1F600". toUpper makes the hex letters capitals.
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
    case ResultsColumn::Share:
        return shareText(row.count, row.total);
    case ResultsColumn::Name:
        return unicodeName(*character);
    case ResultsColumn::Category:
        return generalCategoryOf(*character);
    case ResultsColumn::Script:
        return scriptOf(*character);
    case ResultsColumn::Block:
        return blockOf(*character);
    case ResultsColumn::InFont:
        // Empty when the row was never checked against a font.
        return row.inFont ? (*row.inFont ? u"true"_s : u"false"_s) : QString();
    // These columns are not Unicode columns and get empty text here.
    case ResultsColumn::File:
    case ResultsColumn::Character:
    case ResultsColumn::Count:
        break;
    }
    return {};
}

} // namespace glyphtally
