#include "ResultRows.h"

#include "counting/CharacterTally.h"
#include "counting/ExchangeSortOrder.h"
#include "window/ResultsListModel.h"
#include "window/WindowControls.h"

namespace glyphtally {

void appendResultRows(const CharacterTally& tally, ResultsListModel& resultsList, const QString& fileName,
                      WindowControls& window)
{
    const FrequencyTable table = sortByCount(tally, window.progressBar());

    // The counter does not yield, so the mode cannot change while its rows are made.
    const std::optional<CountMode> mode = window.countMode();
    if (!mode)
        return;
    resultsList.appendTable(table, fileName, *mode);
}

} // namespace glyphtally
