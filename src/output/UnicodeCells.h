#pragma once

#include "ResultCells.h"

#include <QString>

namespace glyphtally {

// The text of a column a person may add to the designed ones: the code point ("U+00E9"),
// the share of the table's total in percent to six significant digits ("12.5"), the Unicode
// name, the general category ("Ll"), the script ("Latin") and block ("Basic_Latin"), whether
// the font checked against draws the character ("true", "false"). Empty for an empty text's
// mark, and where a row lacks what the column needs.
QString unicodeCellText(const ResultRow& row, ResultsColumn column);

// "U+0065", at least four hexadecimal digits.
QString codePointText(char32_t character);

} // namespace glyphtally
