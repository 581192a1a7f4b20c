#include "ExchangeSortOrder.h"

#include "CharacterTally.h"
#include "core/MainWindow.h"

#include <algorithm>
#include <deque>
#include <map>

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

void rotateLeft(std::deque<int>& block, int steps)
{
    for (int k = steps % static_cast<int>(block.size()); k > 0; --k) {
        block.push_back(block.front());
        block.pop_front();
    }
}

// A lone surrogate is a key of one unit, as it stood in the text.
QString characterKey(char32_t character)
{
    if (character < 0x10000)
        return QString(QChar(static_cast<char16_t>(character)));
    return QString::fromUcs4(&character, 1);
}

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
    std::map<std::int32_t, std::vector<int>, std::greater<>> byCount;
    for (std::size_t k = 0; k < counts.size(); ++k)
        byCount[counts[k]].push_back(static_cast<int>(k));

    std::vector<int> order;
    order.reserve(counts.size());
    PositionCounter greater(counts.size());
    int greaterCount = 0;
    for (const auto& [count, positions] : byCount) {
        std::deque<int> block{positions.front()};
        for (std::size_t k = 1; k < positions.size(); ++k) {
            rotateLeft(block, greater.markedBelow(positions[k]) - greater.markedBelow(positions[k - 1]));
            block.push_back(positions[k]);
        }
        rotateLeft(block, greaterCount - greater.markedBelow(positions.back()));
        order.insert(order.end(), block.begin(), block.end());
        for (const int position : positions)
            greater.mark(static_cast<std::size_t>(position));
        greaterCount += static_cast<int>(positions.size());
    }
    return order;
}

FrequencyTable sortByCount(const CharacterTally& tally)
{
    if (tally.isEmpty())
        return {{QString::fromUtf16(EmptyTextKey)}, {-1}};

    const std::vector<CharacterTally::Entry> entries = tally.entries();
    std::vector<std::int32_t> counts;
    counts.reserve(entries.size());
    for (const auto& entry : entries)
        counts.push_back(entry.count);

    FrequencyTable table;
    table.keys.reserve(static_cast<qsizetype>(entries.size()));
    table.counts.reserve(entries.size());
    for (const int index : exchangeSortOrder(counts)) {
        const char32_t character = entries[static_cast<std::size_t>(index)].character;
        table.keys.append(character == U' ' ? QString::fromUtf16(SpaceKey) : characterKey(character));
        table.counts.push_back(counts[static_cast<std::size_t>(index)]);
    }
    return table;
}

FrequencyTable sortByCount(const CharacterTally& tally, ProgressDisplay& progress)
{
    FrequencyTable table = sortByCount(tally);
    if (tally.isEmpty())
        return table;
    const int n = static_cast<int>(table.counts.size());
    progress.setProgressMaximum(n);
    for (int pass = 0; pass < n; ++pass)
        progress.setProgressValue(pass);
    return table;
}

FrequencyTable sortByCount(QStringView text, ProgressDisplay& progress)
{
    CharacterTally tally;
    tally.add(text);
    return sortByCount(tally, progress);
}

} // namespace glyphtally
