#include "OutputHandlers.h"

#include "ResultsToText.h"
#include "window/CodeLocations.h"
#include "window/FileListModel.h"
#include "window/HandlerTrap.h"
#include "window/IgnoringFailures.h"
#include "window/ListViewModel.h"
#include "window/Messages.h"
#include "window/ResultsListModel.h"
#include "window/Services.h"
#include "window/WindowControls.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

OutputHandlers::OutputHandlers(WindowControls& window, Services& services, ErrorReportBox& errorBox)
    : window_(window), services_(services), errorBox_(errorBox)
{}

void OutputHandlers::copyToClipboard()
{
    HandlerTrap step(errorBox_, locations::CopyResultsToClipboard);
    step(106, [&] { resultsToText(window_.resultsList(), services_.eventLoop, services_.clipboard); });
    // Shown whatever the copy did, so the user always learns how to paste.
    step(108, [&] {
        tell(services_.messages, window_.applicationTitle(),
             u"Results have been copied to the clipboard.\r\rClick a text area where you normally type and press "
             u"Ctrl+V to paste the clipboard."_s);
    });
}

void OutputHandlers::clearResults()
{
    // No busy test: the results can be cleared in the middle of a count or an export.
    HandlerTrap step(errorBox_, locations::ClearResults);
    step(100, [&] { window_.resultsList().removeAllItems(); });
}

void OutputHandlers::removeSelectedResult()
{
    removeSelectedEntry(window_, window_.resultsList(), window_.selectedResultRow());
}

// Delete in the results list takes the selected entry out of the file list, not a result.
void OutputHandlers::removeSelectedFileOnDelete(int key)
{
    if (key == Qt::Key_Delete)
        removeSelectedEntry(window_, window_.fileList(), window_.selectedFileEntry());
}

} // namespace glyphtally
