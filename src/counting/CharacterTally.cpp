#include "CharacterTally.h"

#include "platform/Failure.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>

namespace glyphtally {

CharacterTally::CharacterTally(std::initializer_list<char16_t> removedUnits)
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

// Bit k set for each byte k of 64 that is not ASCII.
std::uint64_t nonAsciiOf64(const unsigned char* p)
{
#if defined(__SSE2__)
    const auto signs = [p](int q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v))) << (16 * q);
    };
    return signs(0) | signs(1) | signs(2) | signs(3);
#else
    std::uint64_t high = 0;
    for (int k = 0; k < 64; ++k)
        high |= std::uint64_t(p[k] >> 7) << k;
    return high;
#endif
}

// The kinds of 64 bytes as bit masks, bit k for byte k. The bytes never valid in UTF-8 are
// among the leads (C0 and C1 with the two-byte ones, F5 to FF with the longer ones), which
// are looked at one by one anyway, so they are refused there.
struct ByteKinds
{
    std::uint64_t inside = 0; // 80..BF, inside a sequence
    std::uint64_t lead2 = 0;  // C0..DF
    std::uint64_t longer = 0; // E0..FF, the lead of three or four bytes
    std::uint64_t four = 0;   // F0..FF
};

ByteKinds kindsOf64(const unsigned char* p, std::uint64_t nonAscii)
{
    std::uint64_t c0 = 0, e0 = 0, f0 = 0;
#if defined(__SSE2__)
    const auto load = [p](int q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q)); };
    // As signed bytes ASCII is 0..127 and the rest -128..-1, rising with the byte: the
    // "at least" masks of the non-ASCII bytes mark ranges (they also hold every ASCII byte).
    const auto atLeast = [](__m128i v, int byte, int q) {
        const __m128i bound = _mm_set1_epi8(static_cast<char>(byte - 1 - 256));
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(v, bound))))
               << (16 * q);
    };
    const __m128i v0 = load(0), v1 = load(1), v2 = load(2), v3 = load(3);
    c0 = atLeast(v0, 0xC0, 0) | atLeast(v1, 0xC0, 1) | atLeast(v2, 0xC0, 2) | atLeast(v3, 0xC0, 3);
    // Latin text seldom has a lead of three or four bytes: their masks only when needed.
    const __m128i top = _mm_max_epu8(_mm_max_epu8(v0, v1), _mm_max_epu8(v2, v3));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(top, _mm_set1_epi8(static_cast<char>(0xE0))), top)) != 0) {
        e0 = atLeast(v0, 0xE0, 0) | atLeast(v1, 0xE0, 1) | atLeast(v2, 0xE0, 2) | atLeast(v3, 0xE0, 3);
        f0 = atLeast(v0, 0xF0, 0) | atLeast(v1, 0xF0, 1) | atLeast(v2, 0xF0, 2) | atLeast(v3, 0xF0, 3);
    }
#else
    for (int k = 0; k < 64; ++k) {
        const std::uint64_t bit = std::uint64_t(1) << k;
        c0 |= p[k] >= 0xC0 ? bit : 0;
        e0 |= p[k] >= 0xE0 ? bit : 0;
        f0 |= p[k] >= 0xF0 ? bit : 0;
    }
#endif
    ByteKinds kinds;
    kinds.inside = nonAscii & ~c0;
    kinds.lead2 = nonAscii & c0 & ~e0;
    kinds.longer = nonAscii & e0;
    kinds.four = nonAscii & f0;
    return kinds;
}

// The second bytes a lead of three or four bytes allows: low to low + span. The range
// narrows after E0, ED, F0 and F4 (no overlong forms, no surrogates, nothing past
// U+10FFFF); F5 to FF allow none (a low past every byte).
struct SecondByteRange
{
    unsigned low;
    unsigned span;
};
constexpr std::array<SecondByteRange, 256> SecondByteRanges = [] {
    std::array<SecondByteRange, 256> ranges{};
    for (unsigned lead = 0; lead < 256; ++lead) {
        ranges[lead] = lead == 0xE0   ? SecondByteRange{0xA0, 0x1F}
                       : lead == 0xED ? SecondByteRange{0x80, 0x1F}
                       : lead == 0xF0 ? SecondByteRange{0x90, 0x2F}
                       : lead == 0xF4 ? SecondByteRange{0x80, 0x0F}
                       : lead > 0xF4  ? SecondByteRange{0x100, 0}
                                      : SecondByteRange{0x80, 0x3F};
    }
    return ranges;
}();

// The bytes of a mostly-ASCII block as the byte histogram takes them: a continuation byte
// that follows the favored lead keeps its value, so the histogram's slots 80..BF count the
// two-byte characters of that lead; any other continuation byte becomes FF (a byte no
// character is counted by); the rest stay. Returns bit k set where byte k is the favored
// lead and its continuation byte is in the block.
std::uint64_t favoredLeadBytes(const unsigned char* p, unsigned char lead, unsigned char* out)
{
    std::uint64_t leads = 0;
#if defined(__SSE2__)
    const __m128i favored = _mm_set1_epi8(static_cast<char>(lead));
    const __m128i fromC0 = _mm_set1_epi8(static_cast<char>(0xC0 - 256));
    __m128i before = _mm_setzero_si128();
    for (int q = 0; q < 4; ++q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
        const __m128i isLead = _mm_cmpeq_epi8(v, favored);
        leads |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(isLead))) << (16 * q);
        const __m128i follows = _mm_or_si128(_mm_slli_si128(isLead, 1), _mm_srli_si128(before, 15));
        const __m128i inside = _mm_cmpgt_epi8(fromC0, v); // 80..BF, below C0 as signed bytes
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * q), _mm_or_si128(v, _mm_andnot_si128(follows, inside)));
        before = isLead;
    }
#else
    for (int k = 0; k < 64; ++k) {
        const bool follows = k > 0 && p[k - 1] == lead;
        out[k] = isContinuation(p[k]) && !follows ? 0xFF : p[k];
        leads |= std::uint64_t(p[k] == lead) << k;
    }
#endif
    return leads & ~(std::uint64_t(1) << 63);
}

// std::popcount without the POPCNT instruction is a library call; this stays inline.
int bitCount(std::uint64_t x)
{
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

} // namespace

// Checks and counts 64 bytes at a time. The bytes' kinds come as bit masks: every
// continuation byte must stand where a lead byte expects one, and nowhere else. ASCII goes
// into a byte histogram in four interleaved copies, and in a mostly-ASCII block so do the
// characters of the favored lead (see favoredLeadBytes); the other characters of two bytes
// (U+0080 to U+07FF) go into a small histogram by their lead bytes, longer ones (checked
// whole) straight into their entries. New entries of the histograms take their places by
// where they first occur. Positions here are byte offsets, which keep the text's order.
bool CharacterTally::addUtf8(QByteArrayView bytes)
{
    constexpr std::int64_t Piece = 1 << 16;
    constexpr std::size_t NarrowSlots = 0x800;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::int64_t size = bytes.size();
    std::int64_t* counts = counts_.data();
    narrowLanes_.resize(4 * 256 + NarrowSlots); // the character slots stay zero between pieces
    const auto refuse = [this] {
        std::fill(narrowLanes_.begin(), narrowLanes_.end(), 0U);
        return false;
    };
    for (std::int64_t start = 0; start < size;) {
        std::int64_t length = std::min<std::int64_t>(Piece, size - start);
        while (length > 0 && start + length < size && isContinuation(data[start + length]))
            --length; // a piece holds whole sequences
        if (length == 0)
            return refuse(); // no lead byte anywhere
        const unsigned char* piece = data + start;
        const std::size_t orderStart = order_.size();

        std::uint32_t* byteLanes = narrowLanes_.data();
        std::fill(byteLanes, byteLanes + 4 * 256, 0U);
        std::uint32_t* lanes = byteLanes + 4 * 256; // by character, U+0000 to U+07FF
        std::uint64_t bad = 0;
        std::uint64_t carry = 0; // continuation bytes expected at the start of the next block
        const unsigned char favoredLead = favoredLead_;
        std::uint32_t leadsSeen = 0b11 | 1U << (favoredLead & 0x1FU); // rows of 64 narrow slots in use, ASCII's first

        const auto countAllBytes = [byteLanes](const unsigned char* block) {
            for (int k = 0; k < 64; k += 4) {
                ++byteLanes[block[k]];
                ++byteLanes[256 + block[k + 1]];
                ++byteLanes[512 + block[k + 2]];
                ++byteLanes[768 + block[k + 3]];
            }
        };
        const auto countBlock = [&](const unsigned char* block, std::int64_t offset) {
            const std::uint64_t nonAscii = nonAsciiOf64(block);
            if (nonAscii == 0) {
                bad |= carry; // a sequence cut short by ASCII
                carry = 0;
                countAllBytes(block);
                return;
            }
            const ByteKinds kinds = kindsOf64(block, nonAscii);
            const std::uint64_t expected =
                (kinds.lead2 << 1) | (kinds.longer << 1) | (kinds.longer << 2) | (kinds.four << 3) | carry;
            carry = (kinds.lead2 >> 63) | (kinds.longer >> 63) | (kinds.longer >> 62) | (kinds.four >> 61);
            bad |= expected ^ kinds.inside;
            // Mostly ASCII (as Latin text is, between its two-byte letters): every byte into
            // the histogram (the others' slots go unread); a few ASCII bytes among longer
            // characters: just those.
            // The favored lead's characters ride along in the histogram.
            const std::uint64_t ascii = ~nonAscii;
            std::uint64_t lead2 = kinds.lead2;
            if (kinds.longer == 0 || bitCount(ascii) >= 16) {
                alignas(16) std::array<unsigned char, 64> counted;
                lead2 &= ~favoredLeadBytes(block, favoredLead, counted.data());
                countAllBytes(counted.data());
            } else {
                for (std::uint64_t m = ascii; m != 0; m &= m - 1)
                    ++byteLanes[block[std::countr_zero(m)]];
            }
            for (std::uint64_t m = lead2; m != 0; m &= m - 1) {
                const int k = std::countr_zero(m);
                bad |= block[k] < 0xC2; // C0 and C1 only make overlong forms
                leadsSeen |= 1U << (block[k] & 0x1FU);
                ++lanes[((block[k] & 0x1FU) << 6) | (block[k + 1] & 0x3FU)];
            }
            const bool nearEnd = offset + 64 + 3 > length; // elsewhere every sequence ends in the piece
            for (std::uint64_t m = kinds.longer; m != 0; m &= m - 1) {
                const int k = std::countr_zero(m);
                const unsigned lead = block[k], second = block[k + 1];
                const SecondByteRange range = SecondByteRanges[lead];
                const bool four = lead >= 0xF0;
                const bool cut = nearEnd && offset + k + (four ? 4 : 3) > length;
                bad |= ((second - range.low) > range.span) | cut;
                if (cut)
                    continue;
                if (!four) {
                    const char32_t c =
                        (char32_t(lead & 0x0F) << 12) | (char32_t(second & 0x3F) << 6) | (block[k + 2] & 0x3FU);
                    if (counts[c]++ == 0)
                        noteFirstOccurrence(c, length_ + offset + k);
                } else {
                    addSupplementary(decodeUtf8(block + k).character, length_ + offset + k);
                }
            }
        };
        // Whole blocks while a byte follows them (a lead byte looks one byte ahead), then
        // the rest, padded with NUL bytes that are taken off again.
        std::array<unsigned char, 64 + 4> rest{};
        for (std::int64_t offset = 0; offset < length; offset += 64) {
            const bool whole = offset + 64 < length;
            if (!whole)
                std::memcpy(rest.data(), piece + offset, static_cast<std::size_t>(length - offset));
            countBlock(whole ? piece + offset : rest.data(), offset);
        }
        byteLanes[0] -= static_cast<std::uint32_t>((64 - length % 64) % 64);
        if (bad != 0 || carry != 0)
            return refuse();
        const auto histogramCount = [byteLanes](std::size_t b) {
            return byteLanes[b] + byteLanes[256 + b] + byteLanes[512 + b] + byteLanes[768 + b];
        };
        for (std::size_t c = 0; c < 0x80; ++c)
            lanes[c] = histogramCount(c);
        const std::size_t favoredFirst = (favoredLead & 0x1FU) << 6;
        for (std::size_t b = 0x80; b < 0xC0; ++b)
            lanes[favoredFirst | (b & 0x3F)] += histogramCount(b);
        // The next piece favors the lead byte most counted in this one's histogram.
        for (std::size_t b = 0xC2; b < 0xE0; ++b) {
            if (histogramCount(b) > histogramCount(favoredLead_))
                favoredLead_ = static_cast<unsigned char>(b);
        }

        // Characters already in the table take their counts now; new ones wait for the
        // rescan that finds where they first occur.
        int fresh = 0;
        for (std::uint32_t rows = leadsSeen; rows != 0; rows &= rows - 1) {
            const std::size_t row = static_cast<std::size_t>(std::countr_zero(rows)) << 6;
            for (std::size_t c = row; c < row + 64; ++c) {
                if (lanes[c] == 0)
                    continue;
                if (counts[c] == 0 && !(c < 32 && isRemoved(static_cast<char16_t>(c)))) {
                    ++fresh;
                } else {
                    counts[c] += lanes[c];
                    lanes[c] = 0;
                }
            }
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
                if (c < NarrowSlots && lanes[c] != 0) {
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
    if (!counts_.isAllocated()) { // moved from
        counts_ = UnitCounts();
        order_.clear();
    }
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

CharacterTally::Snapshot CharacterTally::snapshot() const
{
    Snapshot snapshot;
    snapshot.entries.reserve(order_.size());
    for (std::size_t k = 0; k < order_.size(); ++k)
        snapshot.entries.push_back({order_[k], countOf(order_[k]), firstAt_[k]});
    snapshot.length = length_;
    snapshot.lastCounted = lastCounted_;
    return snapshot;
}

bool CharacterTally::restore(const Snapshot& snapshot)
{
    reset();
    // Positions rise with each new character and all lie within the units fed.
    bool sound = snapshot.length >= 0 && snapshot.lastCounted >= -1 && snapshot.lastCounted < snapshot.length;
    std::int64_t previous = -1;
    for (const Snapshot::Entry& entry : snapshot.entries) {
        const char32_t c = entry.character;
        sound = sound && c <= 0x10FFFF && !(c < 32 && isRemoved(static_cast<char16_t>(c))) && entry.count > 0 &&
                entry.firstAt > previous && entry.firstAt <= snapshot.lastCounted && countOf(c) == 0;
        if (!sound)
            break;
        countOf(c) = entry.count;
        order_.push_back(c);
        firstAt_.push_back(entry.firstAt);
        previous = entry.firstAt;
    }
    if (!sound) {
        reset();
        return false;
    }
    length_ = snapshot.length;
    lastCounted_ = snapshot.lastCounted;
    return true;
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
