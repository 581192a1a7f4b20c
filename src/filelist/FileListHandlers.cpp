#include "FileListHandlers.h"

namespace glyphtally {

FileListHandlers::FileListHandlers(MainWindow& window, Services& services, ErrorReportBox& errorBox,
                                   ListViewWidget& listView)
    : window_(window), services_(services), errorBox_(errorBox), listView_(listView)
{
}

void FileListHandlers::PushButton1_Click() {}
void FileListHandlers::PushButton5_Click() {}
void FileListHandlers::PushButton8_Click() {}
void FileListHandlers::ListView1_DblClick() {}
void FileListHandlers::ListView1_MouseDown() {}
void FileListHandlers::ListView1_ItemClick() {}
void FileListHandlers::ListView1_MouseMove(QPoint) {}
void FileListHandlers::ListView1_MouseUp() {}
void FileListHandlers::ListView1_OLEDragOver(QDragMoveEvent*) {}
void FileListHandlers::ListView1_OLEDragDrop(QDropEvent*) {}

} // namespace glyphtally
