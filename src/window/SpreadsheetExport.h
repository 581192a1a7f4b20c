#pragma once

#include "output/Worksheet.h"

#include <optional>

namespace glyphtally {

class EventLoop;
class SpreadsheetProgram;

// What stands in for the spreadsheet's automation server during one export: it holds the
// new workbook in memory and, when made visible, writes it as an .xlsx file and has the
// user's spreadsheet program open it as a new, untitled document.
class SpreadsheetExport
{
public:
    explicit SpreadsheetExport(SpreadsheetProgram& program) : program_(program) {}

    // A new workbook with one empty sheet, which becomes the active sheet.
    void addWorkbook();
    // Throws Failure 91 when no workbook has been added.
    Worksheet& activeSheet();
    // Throws Failure when the file cannot be written or the program cannot be started. The
    // window keeps repainting while a large workbook is written.
    void show(EventLoop& eventLoop);

private:
    SpreadsheetProgram& program_;
    std::optional<Worksheet> sheet_;
};

} // namespace glyphtally
