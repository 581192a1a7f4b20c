/*
 * Sets up the widgetless window state for a count mode. The two option flags follow the mode, and
 * the mode is also passed on to the results list.
 */
#include "HeadlessWindow.h"

#include "window/ResultsColumns.h"

namespace glyphtally {

HeadlessWindow::HeadlessWindow(CountMode mode, QString title) : title_(std::move(title))
{
    selectOptions(mode == CountMode::SeparateCountsPerFile, mode == CountMode::OneCountForAllFiles);
    selectCountMode(resultsList_, mode);
}

void HeadlessWindow::selectOptions(bool separateCounts, bool oneCount)
{
    separateCounts_ = separateCounts;
    oneCount_ = oneCount;
}

} // namespace glyphtally
