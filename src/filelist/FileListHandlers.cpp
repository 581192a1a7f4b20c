/*
 * Connects the input file list's events to the window's list model. A double-click removes the
 * selected item, and the clear button empties the list. The mouse events pass straight to
 * ListReordering, which handles dragging items to new places.
 */
#include "FileListHandlers.h"

#include "core/CodeLocations.h"
#include "core/HandlerTrap.h"
#include "core/ListViewModel.h"
#include "core/MainWindow.h"
#include "core/PathChecks.h"
#include "core/Services.h"
#include "widgets/ListViewWidget.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

FileListHandlers::FileListHandlers(MainWindow& window, Services& services, ErrorReportBox& errorBox,
                                   ListViewWidget& listView)
    : window_(window), services_(services), errorBox_(errorBox), listView_(listView),
      reordering_(window, listView, services.fileSystem, joinPath(services.programFolder, u"drag.ico"_s))
{}

// Removal and clearing step aside while a long action shows the hourglass.

void FileListHandlers::ListView1_DblClick()
{
    if (window_.isBusy())
        return;
    // With nothing selected, the double-click does nothing.
    if (const auto selected = listView_.selectedItem())
        window_.fileList().removeItem(*selected);
}

void FileListHandlers::PushButton8_Click()
{
    // Clearing runs as step 100 under the ClearFileList location, while removal by double-click
    // runs outside any trap.
    HandlerTrap step(errorBox_, locations::ClearFileList);
    step(100, [&] {
        if (!window_.isBusy())
            window_.fileList().removeAllItems();
    });
}

void FileListHandlers::ListView1_MouseDown()
{
    reordering_.ListView1_MouseDown();
}
void FileListHandlers::ListView1_ItemClick()
{
    reordering_.ListView1_ItemClick();
}
void FileListHandlers::ListView1_MouseMove(QPoint position)
{
    reordering_.ListView1_MouseMove(position);
}
void FileListHandlers::ListView1_MouseUp()
{
    reordering_.ListView1_MouseUp();
}

} // namespace glyphtally
