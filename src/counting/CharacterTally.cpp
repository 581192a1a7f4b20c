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

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

bool allAscii8(const unsigned char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

struct Decoded
{
    char32_t character;
    int length;
};

// One character of whole, valid UTF-8.
Decoded decodeUtf8(const unsigned char* p)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return {lead, 1};
    if (lead < 0xE0)
        return {(char32_t(lead & 0x1F) << 6) | (p[1] & 0x3F), 2};
    if (lead < 0xF0)
        return {(char32_t(lead & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F), 3};
    return {(char32_t(lead & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
                (p[3] & 0x3F),
            4};
}

// What a two-byte window starting at a byte counts as: the character, when that byte
// begins one of one or two bytes (U+0000 to U+07FF: Latin, Greek, Cyrillic, Hebrew,
// Arabic and more); a slot of its own for a byte inside a sequence; Longer for the lead
// byte of a longer sequence; with Bad added where the two bytes cannot stand side by side
// in UTF-8. Indexed by the first byte plus 256 times the second.
constexpr std::uint16_t NarrowSlots = 0x800, InsideSlot = 0x800, Bad = 0x1000, Longer = 0x2000, SlotBits = 0xFFF;

const std::vector<std::uint16_t>& narrowIndex()
{
    static const std::vector<std::uint16_t> table = [] {
        std::vector<std::uint16_t> t(65536);
        for (unsigned window = 0; window < 65536; ++window) {
            const unsigned first = window & 0xFF, second = window >> 8;
            const bool secondInside = (second & 0xC0) == 0x80;
            unsigned value = 0;
            bool bad = false;
            if (first < 0x80) {
                value = first;
                bad = secondInside;
            } else if (first < 0xC0) {
                value = InsideSlot;
            } else if (first < 0xE0) {
                value = ((first & 0x1FU) << 6) | (second & 0x3FU);
                bad = first < 0xC2 || !secondInside;
            } else {
                value = Longer;
                const unsigned low = first == 0xE0 ? 0xA0 : first == 0xF0 ? 0x90 : 0x80;
                const unsigned high = first == 0xED ? 0x9F : first == 0xF4 ? 0x8F : 0xBF;
                bad = first > 0xF4 || second < low || second > high;
            }
            t[window] = static_cast<std::uint16_t>(value | (bad ? Bad : 0U));
        }
        return t;
    }();
    return table;
}

} // namespace

// Every byte takes one step through a small histogram in four interleaved copies, and is
// checked by its pair with the next byte: no branch depends on the text but the rare lead
// byte of a character beyond U+07FF, which is checked whole and counts straight into its
// entry. Pairs leave one fault unseen, too many continuation bytes, which shows in their
// number. New entries of the histogram take their places by where they first occur.
// Positions here are byte offsets, which keep the text's order.
bool CharacterTally::addUtf8(QByteArrayView bytes)
{
    constexpr std::int64_t Piece = 1 << 16;
    constexpr std::size_t Lane = NarrowSlots + 1;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::int64_t size = bytes.size();
    std::int64_t* counts = counts_.data();
    const std::uint16_t* index = narrowIndex().data();
    narrowLanes_.resize(4 * Lane);
    unsigned bad = size > 0 && isContinuation(data[0]) ? Bad : 0U;
    for (std::int64_t start = 0; start < size;) {
        std::int64_t length = std::min<std::int64_t>(Piece, size - start);
        while (length > 0 && start + length < size && isContinuation(data[start + length]))
            --length; // a piece holds whole sequences
        if (length == 0)
            return false; // no lead byte anywhere
        const unsigned char* piece = data + start;
        const std::size_t orderStart = order_.size();

        std::fill(narrowLanes_.begin(), narrowLanes_.end(), 0U);
        std::uint32_t* lanes = narrowLanes_.data();
        std::int64_t inside = 0; // continuation bytes the longer sequences hold
        const auto countLonger = [&](std::int64_t k) {
            const int sequenceLength = piece[k] >= 0xF0 ? 4 : 3;
            if (k + sequenceLength > length || !isContinuation(piece[k + 2]) ||
                (sequenceLength == 4 && !isContinuation(piece[k + 3]))) {
                bad |= Bad;
                return;
            }
            inside += sequenceLength - 1;
            const Decoded decoded = decodeUtf8(piece + k);
            if (decoded.character < 0x10000) {
                if (counts[decoded.character]++ == 0)
                    noteFirstOccurrence(decoded.character, length_ + k);
            } else {
                addSupplementary(decoded.character, length_ + k);
            }
        };
        const auto step = [&](std::int64_t k, unsigned window, std::size_t lane) {
            const std::uint16_t value = index[window];
            bad |= value;
            if (value & Longer) [[unlikely]]
                countLonger(k);
            else
                ++lanes[lane + (value & SlotBits)];
        };
        std::int64_t k = 0;
        for (; k + 9 <= length; k += 8) {
            // Eight ASCII bytes need no lookup; only the byte after them must not be a
            // continuation byte.
            if (allAscii8(piece + k)) {
                ++lanes[piece[k]];
                ++lanes[Lane + piece[k + 1]];
                ++lanes[2 * Lane + piece[k + 2]];
                ++lanes[3 * Lane + piece[k + 3]];
                ++lanes[piece[k + 4]];
                ++lanes[Lane + piece[k + 5]];
                ++lanes[2 * Lane + piece[k + 6]];
                ++lanes[3 * Lane + piece[k + 7]];
                if (isContinuation(piece[k + 8]))
                    bad |= Bad;
                continue;
            }
#pragma GCC unroll 8
            for (std::int64_t j = 0; j < 8; ++j)
                step(k + j, piece[k + j] | (unsigned(piece[k + j + 1]) << 8), static_cast<std::size_t>(j & 3) * Lane);
        }
        for (; k + 1 < length; ++k)
            step(k, piece[k] | (unsigned(piece[k + 1]) << 8), 0);
        if (k < length)
            step(k, piece[k], 0);
        if (bad & Bad)
            return false;

        std::int64_t twoByteLeads = 0;
        std::int64_t continuations = 0;
        for (std::size_t c = 0; c <= NarrowSlots; ++c) {
            const std::uint32_t n = lanes[c] + lanes[Lane + c] + lanes[2 * Lane + c] + lanes[3 * Lane + c];
            lanes[c] = n;
            if (c >= 0x80 && c < NarrowSlots)
                twoByteLeads += n;
        }
        continuations = lanes[InsideSlot];
        if (continuations != twoByteLeads + inside)
            return false;

        int fresh = 0;
        for (std::size_t c = 0; c < NarrowSlots; ++c) {
            if (lanes[c] != 0 && counts[c] == 0 && !(c < 32 && isRemoved(static_cast<char16_t>(c))))
                ++fresh;
        }
        if (fresh > 0) {
            std::vector<char32_t> longer(order_.begin() + static_cast<std::ptrdiff_t>(orderStart), order_.end());
            std::vector<std::int64_t> longerAt(firstAt_.begin() + static_cast<std::ptrdiff_t>(orderStart),
                                               firstAt_.end());
            order_.resize(orderStart);
            firstAt_.resize(orderStart);
            std::size_t next = 0;
            for (std::int64_t p = 0; fresh > 0 && p < length;) {
                const Decoded decoded = decodeUtf8(piece + p);
                const char32_t c = decoded.character;
                if (c < NarrowSlots && lanes[c] != 0 && counts[c] == 0 &&
                    !(c < 32 && isRemoved(static_cast<char16_t>(c)))) {
                    for (; next < longer.size() && longerAt[next] < length_ + p; ++next)
                        noteFirstOccurrence(longer[next], longerAt[next]);
                    noteFirstOccurrence(c, length_ + p);
                    counts[c] = lanes[c];
                    lanes[c] = 0;
                    --fresh;
                }
                p += decoded.length;
            }
            for (; next < longer.size(); ++next)
                noteFirstOccurrence(longer[next], longerAt[next]);
        }
        for (std::size_t c = 0; c < NarrowSlots; ++c)
            counts[c] += lanes[c];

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
    return true;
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
