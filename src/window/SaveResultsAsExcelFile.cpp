#include "OutputHandlers.h"

#include "ListViewCell.h"
#include "SpreadsheetExport.h"
#include "platform/seams/Desktop.h"
#include "platform/spreadsheet/SpreadsheetProgram.h"
#include "window/CodeLocations.h"
#include "window/HandlerTrap.h"
#include "window/IgnoringFailures.h"
#include "window/Messages.h"
#include "window/ResultsListModel.h"
#include "window/Services.h"
#include "window/WindowControls.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// The cell in column c of item r, both numbered from 1, as the sheet takes it (empty in a
// column the row was not laid out in). Throws Failure 35600 for an item that does not exist.
WorksheetValue dataCellValue(const ResultsListModel& results, int row, int column)
{
    const std::span<const ResultsColumn> columns = results.columnsOf(row);
    if (column > static_cast<int>(columns.size()))
        return WorksheetValue::fromText({});
    return WorksheetValue::fromCell(results.row(row), columns[static_cast<std::size_t>(column - 1)]);
}

// The label of the cell assignment in each branch: first column or further, and the mode.
int dataCellLabel(bool firstColumn, CountMode mode)
{
    if (mode == CountMode::OneCountForAllFiles)
        return firstColumn ? 158 : 170;
    return firstColumn ? 162 : 174;
}

} // namespace

bool OutputHandlers::spreadsheetProgramInstalled()
{
    // No failure in here reaches the error box: it only means the program is not there.
    bool installed = false;
    ignoringFailures([&] { installed = services_.spreadsheet.isInstalled(); });
    if (!installed) {
        ignoringFailures([&] {
            tell(services_.messages, window_.applicationTitle(),
                 u"Excel is not installed on this computer. You need to have it installed to use this software "
                 u"without error."_s);
        });
    }
    return installed;
}

void OutputHandlers::saveExcelFile()
{
    HandlerTrap step(errorBox_, locations::SaveExcelFile);
    if (!step(100, [&] { return spreadsheetProgramInstalled(); }).value_or(false)) {
        step(190, [&] {
            tell(services_.messages, window_.applicationTitle(),
                 u"Excel is not installed on this computer. You need to have it installed to use this feature."_s);
        });
        return;
    }
    ResultsListModel& results = window_.resultsList();
    if (step(108, [&] { return results.itemCount() == 0; }).value_or(true))
        return;

    step(110, [&] { window_.setMousePointer(pointers::Hourglass); });
    SpreadsheetExport excel(services_.spreadsheet); // [112] the server object
    step(114, [&] { excel.addWorkbook(); });
    writeExcelTitleRow(step, excel);

    int sheetRow = 2; // [138]
    const int rows = step(140, [&] { return results.itemCount(); }).value_or(0);
    for (int r = 1; r <= rows; ++r) {
        step(142, [&] { services_.eventLoop.yield(); });
        // An unchecked row leaves its worksheet row empty.
        if (step(144, [&] { return results.isChecked(r); }).value_or(false))
            writeExcelDataRow(step, excel, r, sheetRow);
        ++sheetRow; // [180]
    }

    step(184, [&] { excel.activeSheet().autofitColumns(); });
    step(186, [&] { excel.show(services_.eventLoop); });
    step(188, [&] { window_.setMousePointer(pointers::Default); });
}

// A column's title is written only when the first row has a text in that column; a skipped
// title takes no worksheet column.
void OutputHandlers::writeExcelTitleRow(HandlerTrap& step, SpreadsheetExport& excel)
{
    ResultsListModel& results = window_.resultsList();
    int sheetColumn = 1; // [116]
    const int columns = step(118, [&] { return results.columnHeaderCount(); }).value_or(0);
    for (int c = 1; c <= columns; ++c) {
        step(120, [&] { services_.eventLoop.yield(); });
        const bool firstColumn = c == 1; // [122]
        if (step(firstColumn ? 124 : 130, [&] { return !listViewCell(results, 1, c).isEmpty(); }).value_or(false)) {
            step(firstColumn ? 126 : 132, [&] {
                excel.activeSheet().setCell(1, sheetColumn, WorksheetValue::fromText(results.columnCaption(c)));
            });
            ++sheetColumn; // [128, 134]
        }
    }
}

// The row's non-empty cells from worksheet column 1 on: an empty cell takes no column, so the
// cells after it stand one column further left than their titles.
void OutputHandlers::writeExcelDataRow(HandlerTrap& step, SpreadsheetExport& excel, int row, int sheetRow)
{
    ResultsListModel& results = window_.resultsList();
    int sheetColumn = 1; // [146]
    const int columns = step(148, [&] { return results.columnHeaderCount(); }).value_or(0);
    for (int c = 1; c <= columns; ++c) {
        step(150, [&] { services_.eventLoop.yield(); });
        const bool firstColumn = c == 1; // [152]
        const WorksheetValue value =
            step(firstColumn ? 154 : 166, [&] { return dataCellValue(results, row, c); }).value_or(WorksheetValue{});
        if (value.text.isEmpty())
            continue;
        // [156, 160, 168, 172] The mode is read for every cell; with no option set nothing is
        // written, but the column still advances.
        if (const std::optional<CountMode> mode = window_.countMode())
            step(dataCellLabel(firstColumn, *mode), [&] { excel.activeSheet().setCell(sheetRow, sheetColumn, value); });
        ++sheetColumn; // [164, 176]
    }
}

} // namespace glyphtally
