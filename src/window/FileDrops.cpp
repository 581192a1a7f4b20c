// Files and folders dropped onto the file list.

#include "AddFolderTree.h"
#include "FileListHandlers.h"
#include "platform/PathChecks.h"
#include "window/FileListModel.h"
#include "window/HandlerTrap.h"
#include "window/IgnoringFailures.h"
#include "window/ListViewModel.h"
#include "window/Services.h"
#include "window/WindowControls.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// True when the dragged data is a list of local files and nothing else.
bool carriesFileList(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

QStringList droppedPaths(const QMimeData* data)
{
    QStringList paths;
    for (const QUrl& url : data->urls())
        paths << url.toLocalFile();
    return paths;
}

} // namespace

void FileListHandlers::acceptFileDrag(QDragMoveEvent* event)
{
    // Data that cannot even be looked at is refused.
    bool files = false;
    ignoringFailures([&] { files = carriesFileList(event->mimeData()); });
    if (files) {
        event->acceptProposedAction();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

void FileListHandlers::addDroppedFiles(QDropEvent* event)
{
    if (!carriesFileList(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    HandlerTrap untrapped = HandlerTrap::untrapped();
    FileListModel& fileList = window_.fileList();
    // A drop reports nothing of its own: a failure ends it, and the entries added so far stay.
    ignoringFailures([&] {
        // A folder is walked with a folder list of its own; anything else, also a path
        // whose attributes cannot be read, is taken as it was dropped.
        for (const QString& path : droppedPaths(event->mimeData())) {
            if (isDirectory(services_.fileSystem, path))
                addFilesFromFolderTree(untrapped, errorBox_, fileList, services_, path, u"*.*"_s);
            else
                fileList.addItem(path);
        }
    });
}

} // namespace glyphtally
