#pragma once

// The one row writer: how a row of results becomes cells, for every output alike (the list
// on screen, the text file, the clipboard, the workbook, and the counter's tsv, csv and
// json). A later column is one more ResultsColumn here and a cell below, not a change to
// each output.

#include "counting/CountMode.h"
#include "counting/FrequencyTable.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace glyphtally {

// One row of results: a character's count in one ordered table, and the file that table
// counts (empty in one count over all files).
struct ResultRow
{
    QStringView file;
    char32_t character; // or EmptyTextMark
    std::int64_t count;
    std::int64_t total = 0;                    // what the counts of the row's table add up to
    std::optional<bool> inFont = std::nullopt; // whether the font checked against draws it
};

// The rows of an ordered table: one for each entry but the space, which is counted and
// never listed.
template <typename Visit> void forEachResultRow(const FrequencyTable& table, QStringView file, Visit&& visit)
{
    for (const FrequencyTable::Entry& entry : table.entries) {
        if (entry.character != U' ')
            visit(ResultRow{file, entry.character, entry.count});
    }
}

// The columns a row can be written in: the designed ones (the file, the character, its
// count) and those a user may add: the code point ("U+0065"), the share of the table's
// total in percent, the Unicode name, general category, script and block, and whether a font
// draws it.
enum class ResultsColumn { File, Character, Count, CodePoints, Share, Name, Category, Script, Block, InFont };

// Room for the digits of any 64-bit number and its sign.
using DigitBuffer = std::array<char16_t, 24>;

// The columns of the results in a mode: the character and its count, with the file in
// front in separate counts.
std::span<const ResultsColumn> resultsColumns(CountMode mode);
// "Filename", "Character", "Count", "Code Points", "Share", "Name", "Category", "Script",
// "Block", "In Font".
QString columnCaption(ResultsColumn column);
// The name a user chooses a column by ("character", "codepoints", "count", "share", "name",
// "category", "script", "block"; "inFont" for InFont, "file").
QString columnName(ResultsColumn column);
std::optional<ResultsColumn> columnNamed(const QString& name);
// The columns a user may choose, in the order they are listed.
std::span<const ResultsColumn> choosableColumns();

// A cell's text: the file; the character (a surrogate pair beyond U+FFFF, a lone surrogate
// as it stood, "-1" for an empty text's mark); the count in decimal digits. Made without an
// allocation, as every row of a long output makes its cells. The added columns' texts are
// made by unicodeCellText (UnicodeCells.h).
class CellText
{
public:
    CellText(const ResultRow& row, ResultsColumn column);
    CellText(const CellText&) = delete;
    CellText& operator=(const CellText&) = delete;

    QStringView view() const { return view_; }

private:
    DigitBuffer units_{};
    QString added_; // an added column's text
    QStringView view_;
};

void appendCellText(QString& text, const ResultRow& row, ResultsColumn column);
QString cellText(const ResultRow& row, ResultsColumn column);
// The cell's number where it holds one (the count), for outputs that tell numbers from text.
std::optional<std::int64_t> cellNumber(const ResultRow& row, ResultsColumn column);
// The row's character as a code point; none for an empty text's mark.
std::optional<char32_t> codePointOf(const ResultRow& row);

// A number's decimal digits, written at the end of buffer without an allocation.
QStringView decimalDigits(std::int64_t number, DigitBuffer& buffer);

} // namespace glyphtally
