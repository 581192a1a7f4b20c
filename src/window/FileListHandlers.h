#pragma once

#include <QStringList>

class QDragMoveEvent;
class QDropEvent;

namespace glyphtally {

class ErrorReportBox;
class WindowControls;
struct Services;

// The handlers of the input file list and of the buttons that fill it. (Moving entries by
// dragging them is ListReordering's.)
class FileListHandlers
{
public:
    FileListHandlers(WindowControls& window, Services& services, ErrorReportBox& errorBox);

    void addFiles();      // "Add Text Or Word Doc File(s)"
    void addFolderTree(); // "Add All File(s) In Folder"
    void clearFileList(); // "Clear List"
    // Files and folders named on the window's command line (the desktop's "Open With"): a
    // file as "Add Text Or Word Doc File(s)" adds the one chosen, a folder as it is dropped.
    void addGivenPaths(const QStringList& paths);

    // The file list's double-click takes out the selected entry.
    void removeSelectedFile();
    // Files dragged over the list, and dropped on it.
    void acceptFileDrag(QDragMoveEvent* event);
    void addDroppedFiles(QDropEvent* event);

private:
    WindowControls& window_;
    Services& services_;
    ErrorReportBox& errorBox_;
};

} // namespace glyphtally
