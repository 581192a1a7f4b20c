#pragma once

#include "UnitCounts.h"
#include "platform/ByteTable.h"

#include <QByteArrayView>
#include <QStringView>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace glyphtally {

// Counts the characters of a text fed in pieces, keeping the order in which each first
// occurs, through a direct index over all 65,536 code units and a small map for the
// characters beyond them. A surrogate pair is one character; a surrogate without its
// partner (damaged text) is a character of its own. Units named as removed (the line
// breaks a count run takes out) take no part: no entry, no count, no position.
//
// Counts are kept in 64 bits and checked only when the entries are taken, so the hot
// loops stay free of tests; the checks there give the same failures a one-by-one tally
// would: "Overflow" for a count past 2,147,483,647, and for any unit processed while the
// table already holds 32,767 entries.
class CharacterTally
{
public:
    static constexpr std::size_t MaxEntries = 32767;
    explicit CharacterTally(std::initializer_list<char16_t> removedUnits = {});

    // A surrogate pair must not be split between two calls.
    void add(QStringView text);
    // Bytes that should be UTF-8, ending on a character boundary; false when they are not
    // valid UTF-8, and then what this tally holds is not to be used (reset() it).
    bool addUtf8(QByteArrayView bytes);
    // Bytes of a single-byte code page, each standing for the unit the table gives it.
    void addBytes(QByteArrayView bytes, const ByteTable& table);
    // times occurrences of one unit in a row.
    void addRun(char16_t unit, std::int64_t times);
    // Everything other was fed, as if fed here after what this tally holds already.
    void merge(const CharacterTally& other);
    // Empties the tally, one that was moved from included.
    void reset();

    // True when no unit that takes part was fed.
    bool isEmpty() const { return order_.empty(); }

    struct Entry
    {
        char32_t character; // a code point, or a lone surrogate
        std::int32_t count;
    };
    // The entries in order of first occurrence; throws Failure "Overflow" as described above.
    std::vector<Entry> entries() const;

    // Everything a tally needs to be merged into another exactly and to judge "Overflow"
    // as the one that was fed: its characters in order of first occurrence with their
    // counts and positions, how many units were fed, and where the last one that took part
    // stood. Lets a count be carried between processes and merged there.
    struct Snapshot
    {
        struct Entry
        {
            char32_t character;
            std::int64_t count;
            std::int64_t firstAt;
        };
        std::vector<Entry> entries;
        std::int64_t length = 0;
        std::int64_t lastCounted = -1;
    };
    Snapshot snapshot() const;
    // Makes this tally the one the snapshot was taken of. False, leaving it empty, when
    // the snapshot could not have come from a tally with this one's removed units.
    bool restore(const Snapshot& snapshot);

private:
    bool isRemoved(char16_t unit) const { return unit < 32 && ((removedMask_ >> unit) & 1U) != 0; }
    void noteFirstOccurrence(char32_t character, std::int64_t position);
    std::int64_t& countOf(char32_t character);
    std::int64_t countOf(char32_t character) const;
    void addSupplementary(char32_t character, std::int64_t position);
    void noteLastCounted(std::int64_t start, std::int64_t length, auto unitAt);

    std::uint32_t removedMask_ = 0;
    UnitCounts counts_;                                        // by code unit
    std::unordered_map<char32_t, std::int64_t> supplementary_; // characters beyond U+FFFF
    std::vector<char32_t> order_;                              // characters that take part, by first occurrence
    std::vector<std::int64_t> firstAt_;                        // position of each entry's first occurrence
    std::int64_t length_ = 0;                                  // units fed so far, removed ones included
    std::int64_t lastCounted_ = -1;                            // position of the last unit that takes part
    std::vector<std::uint32_t> narrowLanes_;                   // addUtf8's histogram, kept to save allocations
    unsigned char favoredLead_ = 0xC3; // addUtf8's most frequent two-byte lead so far (Latin-1 letters first)
};

} // namespace glyphtally
