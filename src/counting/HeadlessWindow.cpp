/*
 * Builds a headless window for a count run: the mode selects one of its two option flags and lays
 * out its results list.
 */
#include "HeadlessWindow.h"

#include "ResultsColumns.h"

namespace glyphtally {

HeadlessWindow::HeadlessWindow(CountMode mode, QString title) : title_(std::move(title))
{
    selectOptions(mode == CountMode::SeparateCountsPerFile, mode == CountMode::OneCountForAllFiles);
    SelectCountMode(resultsList_, mode);
}

void HeadlessWindow::selectOptions(bool option1, bool option2)
{
    option1_ = option1;
    option2_ = option2;
}

} // namespace glyphtally
