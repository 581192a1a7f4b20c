/*
 * Maps result columns to their names and captions and turns a ResultRow into one cell's text.
 * CellText holds a view over its own digit buffer, its own string or the row's file, so it cannot
 * be copied, and the text helpers below build it as a temporary and copy or append its view before
 * it goes. The column lists are fixed arrays, handed out as spans that stay valid for the whole
 * run.
 */
#include "ResultCells.h"

#include "UnicodeCells.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr std::array OneCountColumns{ResultsColumn::Character, ResultsColumn::Count};
constexpr std::array SeparateCountsColumns{ResultsColumn::File, ResultsColumn::Character, ResultsColumn::Count};

constexpr std::array ChoosableColumns{ResultsColumn::Character, ResultsColumn::CodePoints, ResultsColumn::Count,
                                      ResultsColumn::Share,     ResultsColumn::Name,       ResultsColumn::Category,
                                      ResultsColumn::Script,    ResultsColumn::Block};

// The empty text's mark as a cell.
constexpr char16_t EmptyTextCell[] = u"-1";

struct ColumnNames
{
    ResultsColumn column;
    QStringView name;
    QStringView caption;
};

constexpr ColumnNames AllColumnNames[] = {
    {ResultsColumn::File, u"file", u"Filename"},         {ResultsColumn::Character, u"character", u"Character"},
    {ResultsColumn::Count, u"count", u"Count"},          {ResultsColumn::CodePoints, u"codepoints", u"Code Points"},
    {ResultsColumn::Share, u"share", u"Share"},          {ResultsColumn::Name, u"name", u"Name"},
    {ResultsColumn::Category, u"category", u"Category"}, {ResultsColumn::Script, u"script", u"Script"},
    {ResultsColumn::Block, u"block", u"Block"},          {ResultsColumn::InFont, u"inFont", u"In Font"},
};

// Falls back to the first entry, File's names, when the column is not in the table.
const ColumnNames& namesOf(ResultsColumn column)
{
    for (const ColumnNames& names : AllColumnNames) {
        if (names.column == column)
            return names;
    }
    return AllColumnNames[0];
}

} // namespace

std::span<const ResultsColumn> resultsColumns(CountMode mode)
{
    if (mode == CountMode::SeparateCountsPerFile)
        return SeparateCountsColumns;
    return OneCountColumns;
}

QString columnCaption(ResultsColumn column)
{
    return namesOf(column).caption.toString();
}

QString columnName(ResultsColumn column)
{
    return namesOf(column).name.toString();
}

std::optional<ResultsColumn> columnNamed(const QString& name)
{
    // Only choosable columns are searched, so "file" and "inFont" give none although columnName
    // gives them.
    for (const ResultsColumn column : ChoosableColumns) {
        if (namesOf(column).name == name)
            return column;
    }
    return std::nullopt;
}

std::span<const ResultsColumn> choosableColumns()
{
    return ChoosableColumns;
}

CellText::CellText(const ResultRow& row, ResultsColumn column)
{
    switch (column) {
    case ResultsColumn::File:
        view_ = row.file;
        return;
    case ResultsColumn::Character:
        if (row.character == EmptyTextMark) {
            view_ = QStringView(EmptyTextCell);
        } else if (row.character < 0x10000) {
            units_[0] = static_cast<char16_t>(row.character); // a lone surrogate stays one unit
            view_ = QStringView(units_.data(), 1);
        } else {
            units_[0] = QChar::highSurrogate(row.character);
            units_[1] = QChar::lowSurrogate(row.character);
            view_ = QStringView(units_.data(), 2);
        }
        return;
    case ResultsColumn::Count:
        view_ = decimalDigits(row.count, units_);
        return;
    case ResultsColumn::CodePoints:
    case ResultsColumn::Share:
    case ResultsColumn::Name:
    case ResultsColumn::Category:
    case ResultsColumn::Script:
    case ResultsColumn::Block:
    case ResultsColumn::InFont:
        // The text is kept in added_ so that the view stays valid for the object's life.
        added_ = unicodeCellText(row, column);
        view_ = added_;
        return;
    }
}

QStringView decimalDigits(std::int64_t number, DigitBuffer& buffer)
{
    const bool negative = number < 0;
    // Negating in unsigned arithmetic keeps the lowest 64-bit number in range: its magnitude 2^63
    // fits, where the signed negation would overflow.
    auto magnitude = negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::size_t start = buffer.size();
    // Digits are written backwards from the buffer's end, so -305 puts 5, 0 and 3 and then the
    // sign, and the view starts at the sign.
    do {
        buffer[--start] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        buffer[--start] = u'-';
    return QStringView(buffer.data() + start, buffer.size() - start);
}

void appendCellText(QString& text, const ResultRow& row, ResultsColumn column)
{
    // The temporary lives until the end of the statement, so its view is appended before it goes.
    text += CellText(row, column).view();
}

QString cellText(const ResultRow& row, ResultsColumn column)
{
    return CellText(row, column).view().toString();
}

std::optional<std::int64_t> cellNumber(const ResultRow& row, ResultsColumn column)
{
    // Every other column, the file included, is text.
    if (column == ResultsColumn::Count)
        return row.count;
    return std::nullopt;
}

std::optional<char32_t> codePointOf(const ResultRow& row)
{
    if (row.character == EmptyTextMark)
        return std::nullopt;
    return row.character;
}

} // namespace glyphtally
