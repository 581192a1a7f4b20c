/*
 * Stores each appended table as one block plus compact rows that point to that block by index;
 * row() rebuilds a ResultRow from the two, with its file a view into the block's string.
 */
#include "ResultsTable.h"

#include <algorithm>

namespace glyphtally {

void ResultsTable::appendTable(const FrequencyTable& table, const QString& file, CountMode layout)
{
    Block block{layout == CountMode::SeparateCountsPerFile ? file : QString(), layout};
    const auto number = static_cast<std::uint32_t>(blocks_.size());
    forEachResultRow(table, {}, [&](const ResultRow& row) {
        block.largest = std::max(block.largest, row.count);
        block.total += std::max<std::int64_t>(row.count, 0);
        // Rows carry the block's number and no file, since the block holds it.
        rows_.push_back({number, row.character, static_cast<std::int32_t>(row.count), false});
    });
    blocks_.push_back(std::move(block));
}

ResultRow ResultsTable::row(int index) const
{
    const Row& held = rows_[static_cast<std::size_t>(index)];
    const Block& block = blocks_[held.block];
    return {.file = block.file, .character = held.character, .count = held.count, .total = block.total};
}

void ResultsTable::remove(int index)
{
    // Only the row goes; its block stays, so the block numbers the remaining rows hold stay valid.
    rows_.erase(rows_.begin() + index);
}

void ResultsTable::clear()
{
    rows_.clear();
    blocks_.clear();
}

} // namespace glyphtally
