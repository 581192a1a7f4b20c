/*
 * Implements the clipboard and shell seams on Qt's clipboard and desktop services. Each call
 * fetches the application clipboard afresh.
 */
#include "QtDesktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace glyphtally {

bool QtClipboard::clear()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A missing clipboard is reported as a failed attempt.
    if (!clipboard)
        return false;
    clipboard->clear();
    return true;
}

bool QtClipboard::setText(const QString& text, int format)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    if (format == 0) {
        clipboard->setText(text);
    } else {
        auto* data = new QMimeData;
        // Any non-zero format becomes a Qt Windows-mime type carrying that number, e.g. format 13
        // gives value="13". The text is stored as UTF-8.
        data->setData(u"application/x-qt-windows-mime;value=\"%1\""_s.arg(format), text.toUtf8());
        clipboard->setMimeData(data);
    }
    return true;
}

void DesktopShell::openFolder(const QString& path)
{
    // Building the URL with fromLocalFile keeps characters such as "#" or spaces part of the path.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopShell::openUrl(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}

} // namespace glyphtally
