#pragma once

#include "FrequencyTable.h"
#include "core/ListViewModel.h"
#include "core/MainWindow.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace glyphtally {

class CharacterTally;

// The rows of an ordered table, one per entry except the space, laid out for the mode:
// (character, count), or (file name, character, count).
std::vector<ListViewModel::Item> resultRows(const FrequencyTable& table, CountMode mode, const QString& fileName);

// Appends the ordered table of the counted text to the results list, one row per entry
// except the space, laid out for the mode the window's option buttons show: (character,
// count), or (file name, character, count); nothing when neither option is selected.
// Earlier rows stay. The ordering passes are reported on the window's progress bar.
// Throws Failure "Overflow" before any row is written.
void appendResultRows(const CharacterTally& tally, ListViewModel& resultsList, const QString& fileName,
                      MainWindow& window);
void appendResultRows(QStringView text, ListViewModel& resultsList, const QString& fileName, MainWindow& window);

} // namespace glyphtally
