#include "FileListHandlers.h"

#include "window/CodeLocations.h"
#include "window/FileListModel.h"
#include "window/HandlerTrap.h"
#include "window/IgnoringFailures.h"
#include "window/ListViewModel.h"
#include "window/WindowControls.h"

namespace glyphtally {

FileListHandlers::FileListHandlers(WindowControls& window, Services& services, ErrorReportBox& errorBox)
    : window_(window), services_(services), errorBox_(errorBox)
{}

namespace {

// The label of the clearing step, as the error box shows it.
constexpr int ClearListLabel = 100;

} // namespace

// Removal and clearing step aside while a long action shows the hourglass.

void FileListHandlers::removeSelectedFile()
{
    removeSelectedEntry(window_, window_.fileList(), window_.selectedFileEntry());
}

void FileListHandlers::clearFileList()
{
    HandlerTrap step(errorBox_, locations::ClearFileList);
    step(ClearListLabel, [&] {
        if (!window_.isBusy())
            window_.fileList().removeAllItems();
    });
}

} // namespace glyphtally
