#pragma once

namespace glyphtally {

class ErrorReportBox;
class HandlerTrap;
class WindowControls;
class SpreadsheetExport;
struct Services;

// The handlers that put the results out or take rows out of them.
class OutputHandlers
{
public:
    OutputHandlers(WindowControls& window, Services& services, ErrorReportBox& errorBox);

    void copyToClipboard(); // "Copy Results To Clipboard"
    void saveTextFile();    // "Save Results As Text File"
    void saveExcelFile();   // "Save Results As Excel File"
    void clearResults();    // "Clear Results"
    // The results list's double-click takes out the selected row.
    void removeSelectedResult();
    // Delete (a Qt::Key) in the results list takes the selected entry out of the file list.
    void removeSelectedFileOnDelete(int key);

private:
    // False, after saying so, when the spreadsheet program is not there.
    bool spreadsheetProgramInstalled();
    void writeExcelTitleRow(HandlerTrap& step, SpreadsheetExport& excel);
    void writeExcelDataRow(HandlerTrap& step, SpreadsheetExport& excel, int row, int sheetRow);

    WindowControls& window_;
    Services& services_;
    ErrorReportBox& errorBox_;
};

} // namespace glyphtally
