#pragma once

#include "platform/seams/FileDialogs.h"
#include "platform/seams/MessageBoxes.h"

#include <QList>
#include <QStringList>

#include <memory>

class QFileDialog;
class QMessageBox;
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

// One choice of a dialog's filter list: its label as the program writes it and the
// wildcards it matches by the classic rules ("*.doc" shows .docx files too, "*.*" every file).
struct DialogFilter
{
    QString label;
    QStringList patterns;

    friend bool operator==(const DialogFilter&, const DialogFilter&) = default;
};
// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|" as its choices.
QList<DialogFilter> dialogFilters(const QString& classicFilter);

enum class FileDialogMode { Open, Save };
// The file dialog as shown: the filters read as the program writes them, and the listing
// shows what each matches by the classic wildcard rules.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* owner, const FileDialogRequest& request, FileDialogMode mode);

// The width a box needs for its title to show whole in the window manager's title bar,
// beside the bar's icon and buttons.
int titleBarWidth(const QString& title);
// A message box as shown, wide enough for its whole title.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, const MessageRequest& request);
// The classic multi-selection text: one path, or the folder and the names separated by NUL.
QString classicOpenResult(const QStringList& paths);

} // namespace glyphtally
