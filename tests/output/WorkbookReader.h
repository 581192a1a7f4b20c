#pragma once

// Reads a written workbook back with python3 and openpyxl, an independent reader of the
// format, so the tests see what a spreadsheet program would see.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace glyphtally {

struct WorkbookContents
{
    QJsonObject cells;  // "A1" -> string or number, empty cells left out
    QJsonObject widths; // "A" -> width in characters, for the columns that have one
};

// Empty when no python3 with openpyxl is at hand.
std::optional<QString> openpyxlPython();

// Throws nothing: a failed read gives an object holding "error".
WorkbookContents readWorkbook(const QString& python, const QString& path);

} // namespace glyphtally
