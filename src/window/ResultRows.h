#pragma once

#include <QString>

namespace glyphtally {

class CharacterTally;
class ResultsListModel;
class WindowControls;

// Appends the ordered table of the counted text to the results list, one row per entry
// except the space, laid out for the mode the window's option buttons show: (character,
// count), or (file name, character, count); nothing when neither option is selected.
// Earlier rows stay. The ordering passes are reported on the window's progress bar.
// Throws Failure "Overflow" before any row is written.
void appendResultRows(const CharacterTally& tally, ResultsListModel& resultsList, const QString& fileName,
                      WindowControls& window);

} // namespace glyphtally
