#pragma once

#include "ListReordering.h"

#include <QPoint>

class QDragMoveEvent;
class QDropEvent;

namespace glyphtally {

class ErrorReportBox;
class ListViewWidget;
class MainWindow;
struct Services;

// The handlers of the input file list and of the buttons that fill it.
class FileListHandlers
{
public:
    FileListHandlers(MainWindow& window, Services& services, ErrorReportBox& errorBox, ListViewWidget& listView);

    void PushButton1_Click(); // "Add Text Or Word Doc File(s)"
    void PushButton5_Click(); // "Add All File(s) In Folder"
    void PushButton8_Click(); // "Clear List"

    void ListView1_DblClick();
    void ListView1_MouseDown();
    void ListView1_ItemClick();
    void ListView1_MouseMove(QPoint position);
    void ListView1_MouseUp();
    void ListView1_OLEDragOver(QDragMoveEvent* event);
    void ListView1_OLEDragDrop(QDropEvent* event);

private:
    MainWindow& window_;
    Services& services_;
    ErrorReportBox& errorBox_;
    ListViewWidget& listView_;
    ListReordering reordering_;
};

} // namespace glyphtally
