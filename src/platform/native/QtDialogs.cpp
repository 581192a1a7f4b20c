/*
 * Carries the program's message, input, file and folder requests to Qt's modal dialogs, each over
 * the window set through OwnedByWindow. Prompts go through displayText, and classic filters go
 * through qtFilter. Multiple selections come back in the classic folder-plus-names form from
 * classicOpenResult. Returned paths use native separators, and a cancelled dialog yields an empty
 * string.
 */
#include "QtDialogs.h"

#include "platform/Failure.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace glyphtally {

QString displayText(QString composed)
{
    // CRLF is replaced first so that the pair becomes one break, not two.
    composed.replace(u"\r\n"_s, u"\n"_s);
    composed.replace(u'\r', u'\n');
    return composed;
}

QString qtFilter(const QString& classicFilter)
{
    const QStringList parts = classicFilter.split(u'|');
    QStringList filters;
    // Parts come as label/pattern pairs, and the empty part after a final '|' has no partner, so
    // it is dropped: "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|" gives "Text Files
    // (*.txt);;All Files (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        patterns.replace(u"*.*"_s, u"*"_s);
        QString label = parts[i];
        // The label's own parenthesised list is cut because the patterns are appended in
        // parentheses anyway; a '(' at position 0 leaves the label whole.
        const qsizetype open = label.lastIndexOf(u'(');
        if (open > 0)
            label = label.left(open).trimmed();
        filters << label + u" ("_s + patterns + u')';
    }
    return filters.join(u";;"_s);
}

QString classicOpenResult(const QStringList& paths)
{
    if (paths.size() == 1)
        return QDir::toNativeSeparators(paths.front());
    if (paths.isEmpty())
        return {};
    // Several paths give the first one's folder, then each name after a NUL: /a/x and /a/y give
    // "/a", NUL, "x", NUL, "y".
    QString result = QDir::toNativeSeparators(QFileInfo(paths.front()).absolutePath());
    for (const QString& path : paths)
        result += QChar(u'\0') + QFileInfo(path).fileName();
    return result;
}

MessageAnswer QtMessageBoxes::show(const MessageRequest& request)
{
    QMessageBox box(owner_);
    box.setWindowTitle(request.title);
    box.setText(displayText(request.text));
    // Only Exclamation gets an icon; every other value shows none.
    box.setIcon(request.icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    if (request.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Any result other than Yes counts as No.
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
}

QString QtInputBox::ask(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(owner_, title, displayText(prompt), QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

QString QtFileDialogs::showOpen(const FileDialogRequest& request)
{
    const QStringList paths =
        QFileDialog::getOpenFileNames(owner_, request.title, request.fileName, qtFilter(request.filter));
    QString result = classicOpenResult(paths);
    // A result longer than OpenResultLimit is reported as a failure instead of being cut short.
    if (result.size() > OpenResultLimit)
        throw Failure(errors::BufferTooSmall, u"The FileName buffer is too small to store the selected file name(s)."_s);
    return result;
}

QString QtFileDialogs::showSave(const FileDialogRequest& request)
{
    // The program asks its own overwrite question, so the dialog must not.
    return QDir::toNativeSeparators(QFileDialog::getSaveFileName(owner_, request.title, request.fileName,
                                                                 qtFilter(request.filter), nullptr,
                                                                 QFileDialog::DontConfirmOverwrite));
}

QString QtFolderBrowser::browse(const QString& title, const QString& startFolder)
{
    // With no remembered folder the browser starts at home, not wherever a dialog last was.
    const QString start = !startFolder.isEmpty() && QFileInfo(startFolder).isDir() ? startFolder : QDir::homePath();
    const QString chosen = QFileDialog::getExistingDirectory(owner_, title, start);
    if (chosen.isEmpty())
        return {};
    QString path = QDir::toNativeSeparators(chosen);
    // Trailing separators are dropped, but a lone root separator (size 1) is kept.
    while (path.size() > 1 && path.endsWith(QDir::separator()))
        path.chop(1);
    return path;
}

} // namespace glyphtally
