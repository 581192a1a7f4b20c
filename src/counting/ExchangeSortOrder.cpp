#include "ExchangeSortOrder.h"

#include "CharacterTally.h"
#include "ProgressDisplay.h"

#include <algorithm>
#include <numeric>

namespace glyphtally {

namespace {

// Counts marked positions below a bound.
class PositionCounter
{
public:
    explicit PositionCounter(std::size_t size) : tree_(size + 1, 0) {}

    void mark(std::size_t position)
    {
        for (std::size_t k = position + 1; k < tree_.size(); k += k & (~k + 1))
            ++tree_[k];
    }

    int markedBelow(std::size_t bound) const
    {
        int marked = 0;
        for (std::size_t k = bound; k > 0; k -= k & (~k + 1))
            marked += tree_[k];
        return marked;
    }

private:
    std::vector<int> tree_;
};

// The entries of one count as the passes move them: rotating takes the leading entry to
// the back. A queue in one vector, so that a small table, sorted once for each file of a
// count, costs no allocation for each entry.
class RotatingBlock
{
public:
    void start(int position)
    {
        items_.assign(1, position);
        head_ = 0;
    }
    void append(int position) { items_.push_back(position); }
    void rotateLeft(int steps)
    {
        const auto size = static_cast<int>(items_.size() - head_);
        for (int k = steps % size; k > 0; --k)
            items_.push_back(items_[head_++]);
        if (head_ > items_.size() / 2) {
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
    }
    void appendTo(std::vector<int>& order) const
    {
        order.insert(order.end(), items_.begin() + static_cast<std::ptrdiff_t>(head_), items_.end());
    }

private:
    std::vector<int> items_;
    std::size_t head_ = 0;
};

} // namespace

// Pass i puts the first of the largest counts left in place i, and each entry that was
// the largest so far on the way moves into the place of the next such entry. Seen from
// one count c, only the entries with greater counts matter: while any is left, a pass
// either takes the first of them (when one leads) or moves the leading entry of count c
// behind the run of c-entries that leads, which then joins the next run of c-entries as
// that greater entry leaves. So the c-entries come out as their leading run rotated once
// for each greater entry between it and the next c-entry, and after the last one.
std::vector<int> exchangeSortOrder(std::span<const std::int32_t> counts)
{
    // The entries by falling count, each count's in their order in the table.
    std::vector<int> byCount(counts.size());
    std::iota(byCount.begin(), byCount.end(), 0);
    std::stable_sort(byCount.begin(), byCount.end(), [counts](int a, int b) {
        return counts[static_cast<std::size_t>(a)] > counts[static_cast<std::size_t>(b)];
    });

    std::vector<int> order;
    order.reserve(counts.size());
    PositionCounter greater(counts.size());
    int greaterCount = 0;
    RotatingBlock block;
    for (auto first = byCount.begin(); first != byCount.end();) {
        const std::int32_t count = counts[static_cast<std::size_t>(*first)];
        const auto last =
            std::find_if(first, byCount.end(), [&](int k) { return counts[static_cast<std::size_t>(k)] != count; });
        const std::span<const int> positions(first, last);
        block.start(positions.front());
        for (std::size_t k = 1; k < positions.size(); ++k) {
            block.rotateLeft(greater.markedBelow(static_cast<std::size_t>(positions[k])) -
                             greater.markedBelow(static_cast<std::size_t>(positions[k - 1])));
            block.append(positions[k]);
        }
        block.rotateLeft(greaterCount - greater.markedBelow(static_cast<std::size_t>(positions.back())));
        block.appendTo(order);
        for (const int position : positions)
            greater.mark(static_cast<std::size_t>(position));
        greaterCount += static_cast<int>(positions.size());
        first = last;
    }
    return order;
}

FrequencyTable sortByCount(const CharacterTally& tally)
{
    if (tally.isEmpty())
        return {{{EmptyTextMark, -1}}};

    const std::vector<CharacterTally::Entry> entries = tally.entries();
    std::vector<std::int32_t> counts;
    counts.reserve(entries.size());
    for (const auto& entry : entries)
        counts.push_back(entry.count);

    FrequencyTable table;
    table.entries.reserve(entries.size());
    for (const int index : exchangeSortOrder(counts)) {
        const CharacterTally::Entry& entry = entries[static_cast<std::size_t>(index)];
        table.entries.push_back({entry.character, entry.count});
    }
    return table;
}

void reportOrderingPasses(const FrequencyTable& table, ProgressDisplay& progress)
{
    if (table.entries.size() == 1 && table.entries.front().character == EmptyTextMark)
        return;
    const int n = static_cast<int>(table.entries.size());
    progress.setProgressMaximum(n);
    for (int pass = 0; pass < n; ++pass)
        progress.setProgressValue(pass);
}

} // namespace glyphtally
