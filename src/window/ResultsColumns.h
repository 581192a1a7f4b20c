#pragma once

#include "counting/CountMode.h"

namespace glyphtally {

class ListViewWidget;
class ResultsListModel;

// Empties the results list and lays out its columns for the mode: "Character", "Count"
// for one count over all files; "Filename", "Character", "Count" for separate counts; then
// the columns a person added.
void selectCountMode(ResultsListModel& resultsList, ListViewWidget& resultsView, CountMode mode);

// Lays out the columns again for the mode, the added ones after the designed ones, and
// marks the column the rows are sorted by; the rows stay.
void layOutResultsColumns(ResultsListModel& resultsList, ListViewWidget& resultsView, CountMode mode);

// Marks the header of the column the rows are sorted by, with an arrow up where they rise
// and down where counts fall; no mark while they show as counted.
void showResultsOrder(const ResultsListModel& resultsList, ListViewWidget& resultsView, CountMode mode);

} // namespace glyphtally
