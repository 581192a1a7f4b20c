#pragma once

#include "ResultCells.h"
#include "counting/CountMode.h"
#include "counting/FrequencyTable.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

namespace glyphtally {

// The results as the window keeps them: the rows of ordered tables, each with the user's
// tick, typed (a character and its count, not their texts). The rows of one table come in
// one block, which holds what they share: the file the table counts, the columns they were
// laid out in, and what their counts add up to. Rows are numbered from 0 here.
class ResultsTable
{
public:
    struct Block
    {
        QString file; // empty in one count over all files
        CountMode layout = CountMode::OneCountForAllFiles;
        std::int64_t largest = 0; // the largest count
        std::int64_t total = 0;   // the counts added up (a marker's -1 as nothing)
    };

    // Appends the rows of an ordered table, unticked, as one block.
    void appendTable(const FrequencyTable& table, const QString& file, CountMode layout);

    int size() const { return static_cast<int>(rows_.size()); }
    ResultRow row(int index) const;
    const Block& blockOf(int index) const { return blocks_[rows_[static_cast<std::size_t>(index)].block]; }
    bool isTicked(int index) const { return rows_[static_cast<std::size_t>(index)].ticked; }
    void setTicked(int index, bool ticked) { rows_[static_cast<std::size_t>(index)].ticked = ticked; }
    void remove(int index);
    void clear();

private:
    // Sixteen bytes a row: a separate count of many thousand files holds millions of them.
    struct Row
    {
        std::uint32_t block;
        char32_t character;
        std::int32_t count;
        bool ticked;
    };

    // A deque: a table of millions of rows grows without moving them all at once.
    std::deque<Row> rows_;
    std::vector<Block> blocks_;
};

} // namespace glyphtally
