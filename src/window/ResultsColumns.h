#pragma once

#include "counting/CountMode.h"

namespace glyphtally {

class ListViewWidget;
class ResultsListModel;

// Empties the results list and lays out its columns for the mode: "Character", "Count"
// for one count over all files; "Filename", "Character", "Count" for separate counts.
void selectCountMode(ResultsListModel& resultsList, ListViewWidget& resultsView, CountMode mode);

} // namespace glyphtally
