#pragma once

#include "platform/seams/FileDialogs.h"
#include "platform/seams/MessageBoxes.h"

class QWidget;

namespace glyphtally {

// The modal boxes and dialogs, shown with Qt over the given owner window.
class QtMessageBoxes final : public MessageBoxes
{
public:
    explicit QtMessageBoxes(QWidget* owner) : owner_(owner) {}
    MessageAnswer show(const MessageRequest& request) override;

private:
    QWidget* owner_;
};

class QtInputBox final : public InputBox
{
public:
    explicit QtInputBox(QWidget* owner) : owner_(owner) {}
    QString ask(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    QWidget* owner_;
};

class QtFileDialogs final : public FileDialogs
{
public:
    explicit QtFileDialogs(QWidget* owner) : owner_(owner) {}
    QString showOpen(const FileDialogRequest& request) override;
    QString showSave(const FileDialogRequest& request) override;

private:
    QWidget* owner_;
};

class QtFolderBrowser final : public FolderBrowser
{
public:
    explicit QtFolderBrowser(QWidget* owner) : owner_(owner) {}
    QString browse(const QString& title, const QString& startFolder) override;

private:
    QWidget* owner_;
};

// The program composes texts with CR between lines; only the display turns them into breaks.
QString displayText(QString composed);
// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|" in Qt's form.
QString qtFilter(const QString& classicFilter);
// The classic multi-selection text: one path, or the folder and the names separated by NUL.
QString classicOpenResult(const QStringList& paths);

} // namespace glyphtally
