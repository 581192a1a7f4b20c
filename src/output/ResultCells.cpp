#include "ResultCells.h"

#include "UnicodeCells.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr std::array OneCountColumns{ResultsColumn::Character, ResultsColumn::Count};
constexpr std::array SeparateCountsColumns{ResultsColumn::File, ResultsColumn::Character, ResultsColumn::Count};

// The empty text's mark as a cell.
constexpr char16_t EmptyTextCell[] = u"-1";

} // namespace

std::span<const ResultsColumn> resultsColumns(CountMode mode)
{
    if (mode == CountMode::SeparateCountsPerFile)
        return SeparateCountsColumns;
    return OneCountColumns;
}

QString columnCaption(ResultsColumn column)
{
    static constexpr std::pair<ResultsColumn, const char16_t*> Captions[] = {
        {ResultsColumn::File, u"Filename"},  {ResultsColumn::Character, u"Character"},
        {ResultsColumn::Count, u"Count"},    {ResultsColumn::CodePoints, u"Code Point"},
        {ResultsColumn::Name, u"Name"},      {ResultsColumn::Category, u"Category"},
        {ResultsColumn::Script, u"Script"},  {ResultsColumn::Share, u"Share"},
        {ResultsColumn::InFont, u"In Font"},
    };
    for (const auto& [captioned, caption] : Captions) {
        if (captioned == column)
            return QString::fromUtf16(caption);
    }
    return {};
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
    case ResultsColumn::Name:
    case ResultsColumn::Category:
    case ResultsColumn::Script:
    case ResultsColumn::Share:
    case ResultsColumn::InFont:
        added_ = unicodeCellText(row, column);
        view_ = added_;
        return;
    }
}

QStringView decimalDigits(std::int64_t number, DigitBuffer& buffer)
{
    const bool negative = number < 0;
    auto magnitude = negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::size_t start = buffer.size();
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
    text += CellText(row, column).view();
}

QString cellText(const ResultRow& row, ResultsColumn column)
{
    return CellText(row, column).view().toString();
}

std::optional<std::int64_t> cellNumber(const ResultRow& row, ResultsColumn column)
{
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
