#pragma once

namespace glyphtally {

class ErrorReportBox;
class HandlerTrap;
class MainWindow;
class SpreadsheetExport;
struct Services;

// The handlers that put the results out or take rows out of them.
class OutputHandlers
{
public:
    OutputHandlers(MainWindow& window, Services& services, ErrorReportBox& errorBox);

    void PushButton2_Click(); // "Copy Results To Clipboard"
    void PushButton6_Click(); // "Save Results As Text File"
    void PushButton3_Click(); // "Save Results As Excel File"
    bool SaveResultsAsExcelFileIsExcelInstalled();
    void PushButton9_Click(); // "Clear Results"
    void ListView2_DblClick();
    void ListView2_KeyDown(int keyCode, int shift);

private:
    void writeExcelTitleRow(HandlerTrap& step, SpreadsheetExport& excel);
    void writeExcelDataRow(HandlerTrap& step, SpreadsheetExport& excel, int row, int sheetRow);

    MainWindow& window_;
    Services& services_;
    ErrorReportBox& errorBox_;
};

} // namespace glyphtally
