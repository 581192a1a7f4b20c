#pragma once

#include "SpreadsheetProgram.h"

#include <QStringList>

#include <optional>

namespace glyphtally {

class SettingsStore;

// The user's spreadsheet program: the one named by setting "SpreadsheetProgram", else the
// first of localc, libreoffice and soffice on the PATH. It is started detached with its
// arguments as a list, never through a shell, so no file name can change the command.
class LibreOfficeProgram final : public SpreadsheetProgram
{
public:
    explicit LibreOfficeProgram(SettingsStore& settings);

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
    SettingsStore& settings_;
};

} // namespace glyphtally
