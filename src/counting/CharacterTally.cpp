#include "CharacterTally.h"

#include "platform/Failure.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace glyphtally {

CharacterTally::CharacterTally(std::initializer_list<char16_t> removedUnits) : counts_(65536, 0)
{
    for (const char16_t unit : removedUnits) {
        Q_ASSERT(unit < 32);
        removedMask_ |= 1U << unit;
    }
}

void CharacterTally::noteFirstOccurrence(char32_t character, std::int64_t position)
{
    if (character < 32 && isRemoved(static_cast<char16_t>(character)))
        return;
    order_.push_back(character);
    firstAt_.push_back(position);
}

std::int64_t& CharacterTally::countOf(char32_t character)
{
    return character < 0x10000 ? counts_[character] : supplementary_[character];
}

std::int64_t CharacterTally::countOf(char32_t character) const
{
    if (character < 0x10000)
        return counts_[character];
    const auto found = supplementary_.find(character);
    return found == supplementary_.end() ? 0 : found->second;
}

void CharacterTally::addSupplementary(char32_t character, std::int64_t position)
{
    if (supplementary_[character]++ == 0)
        noteFirstOccurrence(character, position);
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
        if (QChar::isHighSurrogate(unit) && k + 1 < length && QChar::isLowSurrogate(units[k + 1])) {
            addSupplementary(QChar::surrogateToUcs4(unit, units[k + 1]), length_ + k);
            ++k;
            continue;
        }
        if (counts[unit]++ == 0)
            noteFirstOccurrence(unit, length_ + k);
    }
    noteLastCounted(length_, length, [units](std::int64_t k) { return units[k]; });
    // A pair is processed at its first half.
    const std::int64_t last = lastCounted_ - length_;
    if (last > 0 && QChar::isLowSurrogate(units[last]) && QChar::isHighSurrogate(units[last - 1]))
        --lastCounted_;
    length_ += length;
}

namespace {

bool allAscii8(const unsigned char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

// ASCII goes into a plain byte histogram, as addBytes does; other characters go straight
// to their counts. Positions here are byte offsets, which keep the text's order.
void CharacterTally::addUtf8(QByteArrayView bytes)
{
    constexpr std::int64_t Piece = 1 << 20;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::int64_t size = bytes.size();
    std::int64_t* counts = counts_.data();
    for (std::int64_t start = 0; start < size;) {
        std::int64_t length = std::min<std::int64_t>(Piece, size - start);
        while (start + length < size && isContinuation(data[start + length]))
            --length; // a piece holds whole sequences
        const unsigned char* piece = data + start;
        const std::size_t orderStart = order_.size();

        std::array<std::array<std::uint32_t, 128>, 4> ascii{};
        std::int64_t k = 0;
        while (k < length) {
            if (k + 8 <= length && allAscii8(piece + k)) {
                ++ascii[0][piece[k]];
                ++ascii[1][piece[k + 1]];
                ++ascii[2][piece[k + 2]];
                ++ascii[3][piece[k + 3]];
                ++ascii[0][piece[k + 4]];
                ++ascii[1][piece[k + 5]];
                ++ascii[2][piece[k + 6]];
                ++ascii[3][piece[k + 7]];
                k += 8;
                continue;
            }
            const unsigned char lead = piece[k];
            if (lead < 0x80) {
                ++ascii[k & 3][lead];
                ++k;
                continue;
            }
            char32_t character;
            int sequenceLength;
            if (lead < 0xE0) {
                character = (char32_t(lead & 0x1F) << 6) | (piece[k + 1] & 0x3F);
                sequenceLength = 2;
            } else if (lead < 0xF0) {
                character =
                    (char32_t(lead & 0x0F) << 12) | (char32_t(piece[k + 1] & 0x3F) << 6) | (piece[k + 2] & 0x3F);
                sequenceLength = 3;
            } else {
                character = (char32_t(lead & 0x07) << 18) | (char32_t(piece[k + 1] & 0x3F) << 12) |
                            (char32_t(piece[k + 2] & 0x3F) << 6) | (piece[k + 3] & 0x3F);
                sequenceLength = 4;
            }
            if (character < 0x10000) {
                if (counts[character]++ == 0)
                    noteFirstOccurrence(character, length_ + k);
            } else {
                addSupplementary(character, length_ + k);
            }
            k += sequenceLength;
        }

        // ASCII characters new to the tally take their places among this piece's other
        // new entries by where they first occur.
        std::array<std::int64_t, 128> asciiCount{};
        int newAscii = 0;
        for (int b = 0; b < 128; ++b) {
            asciiCount[b] = std::int64_t(ascii[0][b]) + ascii[1][b] + ascii[2][b] + ascii[3][b];
            if (asciiCount[b] != 0 && counts[b] == 0 && !isRemoved(static_cast<char16_t>(b)))
                ++newAscii;
        }
        if (newAscii > 0) {
            std::vector<char32_t> newCharacters(order_.begin() + orderStart, order_.end());
            std::vector<std::int64_t> newPositions(firstAt_.begin() + orderStart, firstAt_.end());
            order_.resize(orderStart);
            firstAt_.resize(orderStart);
            std::array<bool, 128> seen{};
            std::size_t other = 0;
            for (std::int64_t p = 0; newAscii > 0 && p < length; ++p) {
                const unsigned char byte = piece[p];
                if (byte >= 0x80 || seen[byte] || asciiCount[byte] == 0 || counts[byte] != 0 ||
                    isRemoved(static_cast<char16_t>(byte)))
                    continue;
                seen[byte] = true;
                --newAscii;
                for (; other < newCharacters.size() && newPositions[other] < length_ + p; ++other)
                    noteFirstOccurrence(newCharacters[other], newPositions[other]);
                noteFirstOccurrence(byte, length_ + p);
            }
            for (; other < newCharacters.size(); ++other)
                noteFirstOccurrence(newCharacters[other], newPositions[other]);
        }
        for (int b = 0; b < 128; ++b)
            counts[b] += asciiCount[b];

        for (std::int64_t p = length - 1; p >= 0; --p) {
            if (piece[p] < 0x80 && isRemoved(piece[p]))
                continue;
            while (p > 0 && isContinuation(piece[p]))
                --p;
            lastCounted_ = length_ + p;
            break;
        }
        length_ += length;
        start += length;
    }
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
        const char32_t character = other.order_[k];
        std::int64_t& count = countOf(character);
        if (count == 0)
            noteFirstOccurrence(character, length_ + other.firstAt_[k]);
        count += other.countOf(character);
    }
    if (other.lastCounted_ >= 0)
        lastCounted_ = length_ + other.lastCounted_;
    length_ += other.length_;
}

void CharacterTally::reset()
{
    for (const char32_t character : order_) {
        if (character < 0x10000)
            counts_[character] = 0;
    }
    supplementary_.clear();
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
    for (const char32_t character : order_) {
        const std::int64_t count = countOf(character);
        if (count > std::numeric_limits<std::int32_t>::max())
            throw Failure::overflow();
        result.push_back({character, static_cast<std::int32_t>(count)});
    }
    return result;
}

} // namespace glyphtally
