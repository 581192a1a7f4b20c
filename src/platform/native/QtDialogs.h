#pragma once

#include "platform/seams/FileDialogs.h"
#include "platform/seams/MessageBoxes.h"

class QWidget;

namespace glyphtally {

// The window that owns the modal boxes; the main window names itself once it exists.
class OwnedByWindow
{
public:
    void setOwner(QWidget* owner) { owner_ = owner; }

protected:
    QWidget* owner_ = nullptr;
};

// The modal boxes and dialogs, shown with Qt over the given owner window.
class QtMessageBoxes final : public MessageBoxes, public OwnedByWindow
{
public:
    MessageAnswer show(const MessageRequest& request) override;
};

class QtInputBox final : public InputBox, public OwnedByWindow
{
public:
    QString ask(const QString& prompt, const QString& title, const QString& defaultText) override;
};

class QtFileDialogs final : public FileDialogs, public OwnedByWindow
{
public:
    QString showOpen(const FileDialogRequest& request) override;
    QString showSave(const FileDialogRequest& request) override;
};

class QtFolderBrowser final : public FolderBrowser, public OwnedByWindow
{
public:
    QString browse(const QString& title, const QString& startFolder) override;
};

// The program composes texts with CR between lines; only the display turns them into breaks.
QString displayText(QString composed);
// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|" in Qt's form.
QString qtFilter(const QString& classicFilter);
// The classic multi-selection text: one path, or the folder and the names separated by NUL.
QString classicOpenResult(const QStringList& paths);

} // namespace glyphtally
