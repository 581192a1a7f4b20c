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

namespace {

// The labels of the handlers' steps, as the error box shows them.
namespace label {
constexpr int CopyRows = 106;
constexpr int TellCopied = 108;
constexpr int ClearResults = 100;
} // namespace label

} // namespace

OutputHandlers::OutputHandlers(WindowControls& window, Services& services, ErrorReportBox& errorBox)
    : window_(window), services_(services), errorBox_(errorBox)
{}

void OutputHandlers::copyToClipboard()
{
    HandlerTrap step(errorBox_, locations::CopyResultsToClipboard);
    step(label::CopyRows, [&] { resultsToText(window_.resultsList(), services_.eventLoop, services_.clipboard); });
    // Shown whatever the copy did, so the user always learns how to paste.
    step(label::TellCopied, [&] {
        tell(services_.messages, window_.applicationTitle(),
             u"Results have been copied to the clipboard.\r\rClick a text area where you normally type and press "
             u"Ctrl+V to paste the clipboard."_s);
    });
}

void OutputHandlers::clearResults()
{
    // No busy test: the results can be cleared in the middle of a count or an export.
    HandlerTrap step(errorBox_, locations::ClearResults);
    step(label::ClearResults, [&] { window_.resultsList().removeAllItems(); });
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
