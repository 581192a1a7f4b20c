#pragma once

#include <QString>

namespace glyphtally {

// The user's spreadsheet program, which shows a workbook we wrote as a new, untitled document.
class SpreadsheetProgram
{
public:
    virtual ~SpreadsheetProgram() = default;
    // False when no spreadsheet program can be found.
    virtual bool isInstalled() = 0;
    // Throws Failure when the program cannot be started.
    virtual void openAsNewDocument(const QString& workbookPath) = 0;
};

} // namespace glyphtally
