#pragma once

#include "platform/seams/Desktop.h"
#include "platform/seams/FileDialogs.h"
#include "platform/seams/MessageBoxes.h"
#include "platform/seams/SettingsStore.h"
#include "platform/spreadsheet/SpreadsheetProgram.h"

#include <QString>

#include <optional>

namespace glyphtally {

class CounterReport;

// The settings of the window, with the code page named on the command line in front.
class CodePageSetting final : public SettingsStore
{
public:
    CodePageSetting(SettingsStore& settings, std::optional<QString> codePage);
    QString read(const QString& key, const QString& defaultValue) override;
    void write(const QString& key, const QString& value) override;

private:
    SettingsStore& settings_;
    std::optional<QString> codePage_;
};

// Nothing of the desktop is there to be asked: each of these fails if it ever is.
class NoDesktop final : public InputBox,
                        public FileDialogs,
                        public FolderBrowser,
                        public Clipboard,
                        public Shell,
                        public SpreadsheetProgram
{
public:
    QString ask(const QString&, const QString&, const QString&) override;
    QString showOpen(const FileDialogRequest&) override;
    QString showSave(const FileDialogRequest&) override;
    QString browse(const QString&, const QString&) override;
    bool clear() override { return false; }
    bool setText(const QString&, int) override { return false; }
    void openFolder(const QString&) override;
    void openUrl(const QString&) override;
    bool isInstalled() override { return false; }
    void openAsNewDocument(const QString&) override;
};

// Message boxes of the folder walk as lines on standard error: an error box is the walk's
// failure, told by its first line (the description), which sets the exit status.
class ConsoleMessages final : public MessageBoxes
{
public:
    explicit ConsoleMessages(CounterReport& report) : report_(report) {}
    MessageAnswer show(const MessageRequest& request) override;

private:
    CounterReport& report_;
};

} // namespace glyphtally
