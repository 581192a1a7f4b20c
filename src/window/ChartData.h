#pragma once

#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

namespace glyphtally {

class ResultsListModel;

struct RankedCount
{
    char32_t character;
    std::int64_t count;

    friend bool operator==(const RankedCount&, const RankedCount&) = default;
};

// One table a chart can show: its counts by falling count.
struct ChartTable
{
    QString title;
    std::vector<RankedCount> counts;
};

// The tables of the results list a chart can show: all files together first (in separate
// counts each character's counts added up), then in separate counts each file's. Rows
// without a character (an empty text's mark) or a count are left out; equal counts keep
// the order the list shows them in.
std::vector<ChartTable> chartTables(const ResultsListModel& results);

// The points (rank, count) of a rank-frequency plot: every rank up to a thousand, then ranks
// spaced evenly on a logarithmic axis, so that a table of a million rows draws as quickly as
// a short one and looks the same.
std::vector<QPointF> rankFrequencyPoints(const std::vector<RankedCount>& counts);

} // namespace glyphtally
