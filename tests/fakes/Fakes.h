#pragma once

// Scripted stand-ins for everything modal or outside: each answers with the next queued
// answer and records what it was shown, so a test reads as a little story.

#include "platform/seams/Desktop.h"
#include "platform/seams/FileDialogs.h"
#include "platform/seams/MessageBoxes.h"
#include "platform/seams/SettingsStore.h"
#include "platform/spreadsheet/SpreadsheetProgram.h"

#include <QList>
#include <QMap>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace glyphtally {

class FakeMessageBoxes final : public MessageBoxes
{
public:
    void queueAnswer(MessageAnswer answer) { answers_.enqueue(answer); }
    // Runs while the next box is "open", before it is answered.
    void onNextShow(std::function<void()> action) { onShow_ = std::move(action); }
    MessageAnswer show(const MessageRequest& request) override;

    const QList<MessageRequest>& requests() const { return requests_; }
    QStringList shown() const; // the texts, in order
    void clear() { requests_.clear(); }

private:
    QQueue<MessageAnswer> answers_;
    QList<MessageRequest> requests_;
    std::function<void()> onShow_;
};

class FakeInputBox final : public InputBox
{
public:
    struct Shown
    {
        QString prompt, title, defaultText;
    };
    void queueAnswer(const QString& text) { answers_.enqueue(text); }
    QString ask(const QString& prompt, const QString& title, const QString& defaultText) override;
    const QList<Shown>& shown() const { return shown_; }

private:
    QQueue<QString> answers_;
    QList<Shown> shown_;
};

class FakeFileDialogs final : public FileDialogs
{
public:
    void queueOpenResult(const QString& classicText) { openResults_.enqueue(classicText); }
    void queueOpenFailure(int number, const QString& description) { openFailure_ = {number, description}; }
    void queueSaveName(const QString& name) { saveNames_.enqueue(name); }
    QString showOpen(const FileDialogRequest& request) override;
    QString showSave(const FileDialogRequest& request) override;
    const QList<FileDialogRequest>& openRequests() const { return openRequests_; }
    const QList<FileDialogRequest>& saveRequests() const { return saveRequests_; }

private:
    QQueue<QString> openResults_;
    QQueue<QString> saveNames_;
    std::optional<std::pair<int, QString>> openFailure_;
    QList<FileDialogRequest> openRequests_;
    QList<FileDialogRequest> saveRequests_;
};

class FakeFolderBrowser final : public FolderBrowser
{
public:
    struct Shown
    {
        QString title, startFolder;
    };
    void queueFolder(const QString& folder) { folders_.enqueue(folder); }
    QString browse(const QString& title, const QString& startFolder) override;
    const QList<Shown>& shown() const { return shown_; }

private:
    QQueue<QString> folders_;
    QList<Shown> shown_;
};

class FakeClipboard final : public Clipboard
{
public:
    // The next n attempts fail; -1 makes every attempt fail.
    void failNextAttempts(int n) { failuresLeft_ = n; }
    bool clear() override;
    bool setText(const QString& text, int format) override;

    std::optional<QString> text; // nullopt: empty clipboard
    int attempts = 0;
    int lastFormat = 0;

private:
    bool attempt();
    int failuresLeft_ = 0;
};

class FakeShell final : public Shell
{
public:
    void openFolder(const QString& path) override { openedFolders << path; }
    void openUrl(const QString& address) override { openedUrls << address; }
    QStringList openedFolders;
    QStringList openedUrls;
};

class FakeEventLoop final : public EventLoop
{
public:
    // Called on every yield with the number of yields so far (1 for the first).
    std::function<void(int)> onYield;
    int yields = 0;
    void yield() override
    {
        ++yields;
        if (onYield)
            onYield(yields);
    }
};

// Where a count run lets a test act in its middle (Services::countRunPause).
class FakeRunPauses
{
public:
    // Called on every pause with the number of pauses so far (1 for the first).
    std::function<void(int)> onPause;
    int pauses = 0;
    void pause()
    {
        ++pauses;
        if (onPause)
            onPause(pauses);
    }
};

class FakeSettingsStore final : public SettingsStore
{
public:
    QString read(const QString& key, const QString& defaultValue) override;
    void write(const QString& key, const QString& value) override;
    bool failWrites = false;
    QMap<QString, QString> values;
};

class FakeSpreadsheetProgram final : public SpreadsheetProgram
{
public:
    bool installed = true;
    int presenceTests = 0;
    QStringList opened;
    bool isInstalled() override
    {
        ++presenceTests;
        return installed;
    }
    void openAsNewDocument(const QString& workbookPath) override { opened << workbookPath; }
};

} // namespace glyphtally
