#include "ResultRows.h"

#include "counting/CharacterTally.h"
#include "counting/ExchangeSortOrder.h"
#include "counting/FrequencyTable.h"
#include "window/ListViewModel.h"
#include "window/WindowControls.h"

#include <vector>

namespace glyphtally {

namespace {

// The rows of an ordered table, one per entry except the space, laid out for the mode:
// (character, count), or (file name, character, count).
std::vector<ListViewModel::Item> resultRows(const FrequencyTable& table, CountMode mode, const QString& fileName)
{
    std::vector<ListViewModel::Item> rows;
    rows.reserve(table.counts.size());
    for (qsizetype i = 0; i < table.keys.size(); ++i) {
        const QString& key = table.keys[i];
        if (key == QStringView(SpaceKey))
            continue;
        const QString count = QString::number(table.counts[static_cast<std::size_t>(i)]);
        if (mode == CountMode::OneCountForAllFiles)
            rows.push_back({key, {count}, false});
        else
            rows.push_back({fileName, {key, count}, false});
    }
    return rows;
}

} // namespace

void appendResultRows(const CharacterTally& tally, ListViewModel& resultsList, const QString& fileName,
                      WindowControls& window)
{
    const FrequencyTable table = sortByCount(tally, window.progressBar());

    // The counter does not yield, so the mode cannot change while its rows are made.
    const std::optional<CountMode> mode = window.countMode();
    if (!mode)
        return;
    resultsList.addItems(resultRows(table, *mode, fileName));
}

} // namespace glyphtally
