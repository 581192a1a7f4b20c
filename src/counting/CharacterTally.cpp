#include "CharacterTally.h"

#include "platform/Failure.h"

#include <algorithm>
#include <limits>

namespace glyphtally {

CharacterTally::CharacterTally(std::initializer_list<char16_t> removedUnits) : counts_(65536, 0)
{
    for (const char16_t unit : removedUnits) {
        Q_ASSERT(unit < 32);
        removedMask_ |= 1U << unit;
    }
}

void CharacterTally::noteFirstOccurrence(char16_t unit, std::int64_t position)
{
    if (isRemoved(unit))
        return;
    order_.push_back(unit);
    firstAt_.push_back(position);
}

// The last unit that takes part decides whether anything was processed after the table
// filled up; it is nearly always the piece's last unit, so the search is short.
void CharacterTally::noteLastCounted(std::int64_t start, std::int64_t length, auto unitAt)
{
    for (std::int64_t k = length - 1; k >= 0; --k) {
        if (!isRemoved(unitAt(k))) {
            lastCounted_ = start + k;
            return;
        }
    }
}

void CharacterTally::add(QStringView text)
{
    const char16_t* units = text.utf16();
    const std::int64_t length = text.size();
    std::int64_t* counts = counts_.data();
    for (std::int64_t k = 0; k < length; ++k) {
        const char16_t unit = units[k];
        if (counts[unit]++ == 0)
            noteFirstOccurrence(unit, length_ + k);
    }
    noteLastCounted(length_, length, [units](std::int64_t k) { return units[k]; });
    length_ += length;
}

void CharacterTally::addBytes(QByteArrayView bytes, const ByteTable& table)
{
    // A plain byte histogram in four interleaved copies (so that runs of one byte do not
    // wait on each other), in pieces small enough for 32-bit counters.
    constexpr std::int64_t Piece = 1 << 20;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::int64_t start = 0; start < bytes.size(); start += Piece) {
        const std::int64_t length = std::min<std::int64_t>(Piece, bytes.size() - start);
        const unsigned char* piece = data + start;
        std::array<std::array<std::uint32_t, 256>, 4> histogram{};
        std::int64_t k = 0;
        for (; k + 4 <= length; k += 4) {
            ++histogram[0][piece[k]];
            ++histogram[1][piece[k + 1]];
            ++histogram[2][piece[k + 2]];
            ++histogram[3][piece[k + 3]];
        }
        for (; k < length; ++k)
            ++histogram[0][piece[k]];

        // Units new to the tally get their entries in the order their bytes first occur.
        int newUnits = 0;
        std::array<std::int64_t, 256> byteCount{};
        for (int b = 0; b < 256; ++b) {
            byteCount[b] = std::int64_t(histogram[0][b]) + histogram[1][b] + histogram[2][b] + histogram[3][b];
            if (byteCount[b] != 0 && counts_[table[b]] == 0)
                ++newUnits;
        }
        for (std::int64_t p = 0; newUnits > 0 && p < length; ++p) {
            const char16_t unit = table[piece[p]];
            if (counts_[unit] == 0) {
                noteFirstOccurrence(unit, length_ + p);
                counts_[unit] = byteCount[piece[p]];
                byteCount[piece[p]] = 0;
                --newUnits;
            }
        }
        for (int b = 0; b < 256; ++b)
            counts_[table[b]] += byteCount[b];

        noteLastCounted(length_, length, [piece, &table](std::int64_t p) { return table[piece[p]]; });
        length_ += length;
    }
}

void CharacterTally::addRun(char16_t unit, std::int64_t times)
{
    if (times <= 0)
        return;
    if (counts_[unit] == 0)
        noteFirstOccurrence(unit, length_);
    counts_[unit] += times;
    if (!isRemoved(unit))
        lastCounted_ = length_ + times - 1;
    length_ += times;
}

void CharacterTally::merge(const CharacterTally& other)
{
    Q_ASSERT(other.removedMask_ == removedMask_);
    for (std::size_t k = 0; k < other.order_.size(); ++k) {
        const char16_t unit = other.order_[k];
        if (counts_[unit] == 0)
            noteFirstOccurrence(unit, length_ + other.firstAt_[k]);
        counts_[unit] += other.counts_[unit];
    }
    if (other.lastCounted_ >= 0)
        lastCounted_ = length_ + other.lastCounted_;
    length_ += other.length_;
}

void CharacterTally::reset()
{
    for (const char16_t unit : order_)
        counts_[unit] = 0;
    for (char16_t unit = 0; unit < 32; ++unit) {
        if (isRemoved(unit))
            counts_[unit] = 0;
    }
    order_.clear();
    firstAt_.clear();
    length_ = 0;
    lastCounted_ = -1;
}

std::vector<CharacterTally::Entry> CharacterTally::entries() const
{
    // A full table fails on the next unit processed, whatever it is.
    if (order_.size() > MaxEntries || (order_.size() == MaxEntries && firstAt_.back() < lastCounted_))
        throw Failure::overflow();
    std::vector<Entry> result;
    result.reserve(order_.size());
    for (const char16_t unit : order_) {
        const std::int64_t count = counts_[unit];
        if (count > std::numeric_limits<std::int32_t>::max())
            throw Failure::overflow();
        result.push_back({unit, static_cast<std::int32_t>(count)});
    }
    return result;
}

} // namespace glyphtally
