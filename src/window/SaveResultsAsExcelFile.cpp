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

// The labels of the handler's steps, as the error box shows them.
namespace label {
constexpr int TestProgramInstalled = 100;
constexpr int TellNotInstalled = 190;
constexpr int TestNoRows = 108;
constexpr int ShowHourglass = 110;
constexpr int AddWorkbook = 114;
constexpr int TakeColumnCountForTitles = 118;
constexpr int PassTitle = 120;
constexpr int TestFirstTitle = 124;
constexpr int WriteFirstTitle = 126;
constexpr int TestTitle = 130;
constexpr int WriteTitle = 132;
constexpr int TakeRowCount = 140;
constexpr int PassRow = 142;
constexpr int TestTicked = 144;
constexpr int TakeColumnCount = 148;
constexpr int PassCell = 150;
constexpr int ReadFirstCell = 154;
constexpr int WriteFirstOneCountCell = 158;
constexpr int WriteFirstSeparateCountsCell = 162;
constexpr int ReadCell = 166;
constexpr int WriteOneCountCell = 170;
constexpr int WriteSeparateCountsCell = 174;
constexpr int FitColumns = 184;
constexpr int ShowWorkbook = 186;
constexpr int RestorePointer = 188;
} // namespace label

// The label of the cell assignment in each branch: first column or further, and the mode.
int dataCellLabel(bool firstColumn, CountMode mode)
{
    if (mode == CountMode::OneCountForAllFiles)
        return firstColumn ? label::WriteFirstOneCountCell : label::WriteOneCountCell;
    return firstColumn ? label::WriteFirstSeparateCountsCell : label::WriteSeparateCountsCell;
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
    if (!step(label::TestProgramInstalled, [&] { return spreadsheetProgramInstalled(); }).value_or(false)) {
        step(label::TellNotInstalled, [&] {
            tell(services_.messages, window_.applicationTitle(),
                 u"Excel is not installed on this computer. You need to have it installed to use this feature."_s);
        });
        return;
    }
    ResultsListModel& results = window_.resultsList();
    if (step(label::TestNoRows, [&] { return results.itemCount() == 0; }).value_or(true))
        return;

    step(label::ShowHourglass, [&] { window_.setMousePointer(pointers::Hourglass); });
    SpreadsheetExport excel(services_.spreadsheet); // [112] the server object
    step(label::AddWorkbook, [&] { excel.addWorkbook(); });
    writeExcelTitleRow(step, excel);

    int sheetRow = 2; // [138]
    const int rows = step(label::TakeRowCount, [&] { return results.itemCount(); }).value_or(0);
    for (int r = 1; r <= rows; ++r) {
        step(label::PassRow, [&] { services_.eventLoop.yield(); });
        // An unchecked row leaves its worksheet row empty.
        if (step(label::TestTicked, [&] { return results.isChecked(r); }).value_or(false))
            writeExcelDataRow(step, excel, r, sheetRow);
        ++sheetRow; // [180]
    }

    step(label::FitColumns, [&] { excel.activeSheet().autofitColumns(); });
    step(label::ShowWorkbook, [&] { excel.show(services_.eventLoop); });
    step(label::RestorePointer, [&] { window_.setMousePointer(pointers::Default); });
}

// A column's title is written only when the first row has a text in that column; a skipped
// title takes no worksheet column.
void OutputHandlers::writeExcelTitleRow(HandlerTrap& step, SpreadsheetExport& excel)
{
    ResultsListModel& results = window_.resultsList();
    int sheetColumn = 1; // [116]
    const int columns = step(label::TakeColumnCountForTitles, [&] { return results.columnHeaderCount(); }).value_or(0);
    for (int c = 1; c <= columns; ++c) {
        step(label::PassTitle, [&] { services_.eventLoop.yield(); });
        const bool firstColumn = c == 1; // [122]
        if (step(firstColumn ? label::TestFirstTitle : label::TestTitle, [&] {
                return !listViewCell(results, 1, c).isEmpty();
            }).value_or(false)) {
            step(firstColumn ? label::WriteFirstTitle : label::WriteTitle, [&] {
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
    const int columns = step(label::TakeColumnCount, [&] { return results.columnHeaderCount(); }).value_or(0);
    for (int c = 1; c <= columns; ++c) {
        step(label::PassCell, [&] { services_.eventLoop.yield(); });
        const bool firstColumn = c == 1; // [152]
        const WorksheetValue value = step(firstColumn ? label::ReadFirstCell : label::ReadCell, [&] {
                                         return dataCellValue(results, row, c);
                                     }).value_or(WorksheetValue{});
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
