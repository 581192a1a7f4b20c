/*
 * Builds the tables a chart can show from the results list's rows, and thins a ranked table into
 * plot points. chartTables reads every row once. It adds each count into the all-files table
 * through a map from character to index. It gathers each file's rows into a table keyed by the
 * block the row belongs to. At the end, every table is stable-sorted by falling count.
 */
#include "ChartData.h"

#include "ResultsListModel.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr int EveryRankUpTo = 1000;
// Ranks beyond that are at least this factor apart.
constexpr double RankStep = 1.002;

void byFallingCount(std::vector<RankedCount>& counts)
{
    std::ranges::stable_sort(counts, [](const RankedCount& a, const RankedCount& b) { return a.count > b.count; });
}

// Adds the row's count to its character's in the table.
void addCount(std::vector<RankedCount>& counts, std::unordered_map<char32_t, std::size_t>& places, const ResultRow& row)
{
    // try_emplace stores the next index only for a new character, so the order of first appearance
    // is what the stable sort keeps among equal counts.
    const auto [place, added] = places.try_emplace(row.character, counts.size());
    if (added)
        counts.push_back({row.character, row.count});
    else
        counts[place->second].count += row.count;
}

} // namespace

std::vector<ChartTable> chartTables(const ResultsListModel& results)
{
    ChartTable all{u"All files"_s, {}};
    std::unordered_map<char32_t, std::size_t> allPlaces;
    // Each file's table is the block of rows it came with.
    std::vector<ChartTable> files;
    std::unordered_map<const ResultsTable::Block*, std::size_t> filePlaces;
    for (int number = 1; number <= results.itemCount(); ++number) {
        const ResultRow row = results.row(number);
        if (!codePointOf(row) || row.count <= 0)
            continue;
        addCount(all.counts, allPlaces, row);
        if (row.file.isEmpty())
            continue;
        // Keyed by the block's address, so two blocks naming the same file stay separate tables.
        const auto [place, added] = filePlaces.try_emplace(&results.blockOf(number), files.size());
        if (added)
            files.push_back({row.file.toString(), {}});
        files[place->second].counts.push_back({row.character, row.count});
    }
    std::vector<ChartTable> tables{std::move(all)};
    tables.insert(tables.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    for (ChartTable& table : tables)
        byFallingCount(table.counts);
    return tables;
}

std::vector<QPointF> rankFrequencyPoints(const std::vector<RankedCount>& counts)
{
    std::vector<QPointF> points;
    double nextRank = 1;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const double rank = static_cast<double>(k + 1);
        // The last rank is always kept, so the line reaches the table's end.
        if (rank < nextRank && k + 1 != counts.size())
            continue;
        points.emplace_back(rank, static_cast<double>(counts[k].count));
        // From rank 1000 on, each kept rank is at least 0.2% past the last. After 1000 comes 1002;
        // after 1002 the next must reach 1004.004, so 1005 is the next kept.
        nextRank = rank < EveryRankUpTo ? rank + 1 : rank * RankStep;
    }
    return points;
}

} // namespace glyphtally
