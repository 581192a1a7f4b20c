#pragma once

#include "SpreadsheetProgram.h"

#include <QStringList>

#include <optional>

namespace glyphtally {

class SettingsStore;

// The user's spreadsheet program: the one named by setting "SpreadsheetProgram"; else the
// desktop's program for .xlsx workbooks (as `xdg-mime query default` names it), started
// through xdg-open or gio open; else the first of localc, libreoffice, soffice and gnumeric
// on the PATH. LibreOffice, whichever way it is found, opens the workbook as a new, untitled
// document. Every program is started detached with its arguments as a list, never through
// a shell, so no file name can change the command.
class DesktopSpreadsheetProgram final : public SpreadsheetProgram
{
public:
    explicit DesktopSpreadsheetProgram(SettingsStore& settings);

    bool isInstalled() override;
    // Throws Failure 429 when no program is found or it cannot be started.
    void openAsNewDocument(const QString& workbookPath) override;

    struct Launch
    {
        QString program;
        QStringList arguments;
    };
    // How a workbook would be opened, or nothing when no program is found.
    std::optional<Launch> launchFor(const QString& workbookPath);

private:
    std::optional<Launch> desktopDefaultLaunch(const QString& workbookPath);

    SettingsStore& settings_;
};

} // namespace glyphtally
