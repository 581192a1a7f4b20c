/*
 * Finds which stream offsets of a binary Word document carry formatting that hides them or marks
 * them as a tracked deletion. read walks the index of character formatting pages, and readPage
 * scans each 512-byte page and keeps the offset range of every run whose property list
 * grpprlLeavesOut accepts. The kept ranges are then sorted by start. leftOut in the header answers
 * each character from one cached range, and lookUp refills that cache with a binary search when a
 * character falls outside it.
 */
#include "platform/word/CharacterMarks.h"

#include "platform/word/DocumentFailures.h"
#include "platform/word/GsfHandles.h"
#include "platform/word/LittleEndian.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// Each formatting page is this size, and its last byte holds the page's run count.
constexpr qsizetype PageSize = 512;
constexpr quint16 SprmCFRMarkDel = 0x0800;
constexpr quint16 SprmCFVanish = 0x083C;
constexpr quint16 SprmTDefTable = 0xD608;
constexpr quint16 SprmPChgTabs = 0xC615;

// The operand size of a sprm, from its spra bits; -1 for a variable size read from the
// operand's first byte(s).
int operandSize(quint16 sprm)
{
    // The spra is the top three bits; e.g. 0x083C >> 13 is 0, a 1-byte operand, while 0xD608 >> 13
    // is 6, a variable size.
    switch (sprm >> 13) {
    case 0:
    case 1:
        return 1;
    case 2:
    case 4:
    case 5:
        return 2;
    case 3:
        return 4;
    case 7:
        return 3;
    default:
        return -1;
    }
}

// A toggle operand: 1 is on, 0x81 the opposite of the style's (off for plain styles).
bool toggleOn(quint8 operand) { return operand == 1 || operand == 0x81; }

} // namespace

// Walks the list one sprm at a time; a list that is cut short or a size that cannot be worked out
// ends the walk with false rather than a throw. E.g. the bytes 3C 08 01 are sprm 0x083C with
// operand 1, giving true.
bool grpprlLeavesOut(QByteArrayView grpprl)
{
    qsizetype position = 0;
    while (position + 2 <= grpprl.size()) {
        const quint16 sprm = readU16(grpprl, position);
        position += 2;
        qsizetype size = operandSize(sprm);
        if (size < 0) {
            // The operand spans the size value plus one from position: a 16-bit size here, one
            // byte for the other variable sprms.
            if (sprm == SprmTDefTable && position + 2 <= grpprl.size()) {
                size = qsizetype(readU16(grpprl, position)) + 1;
            } else if (sprm == SprmPChgTabs || position >= grpprl.size()) {
                return false; // nothing after it is for characters
            } else {
                size = qsizetype(static_cast<quint8>(grpprl[position])) + 1;
            }
        }
        if (position + size > grpprl.size())
            return false;
        // An off operand (0, or 0x80) does not end the walk, so a later sprm in the same list can
        // still turn the mark on.
        if ((sprm == SprmCFRMarkDel || sprm == SprmCFVanish) && toggleOn(static_cast<quint8>(grpprl[position])))
            return true;
        position += size;
    }
    return false;
}

CharacterMarks CharacterMarks::read(GsfInput* wordDocument, QByteArrayView plcfBteChpx)
{
    CharacterMarks marks;
    if (plcfBteChpx.size() < 4)
        return marks;
    // The index is count+1 offsets of 4 bytes followed by count page numbers of 4 bytes; e.g. 28
    // bytes give 3 pages, whose numbers start at byte 16. Under 4 bytes there is no index and
    // nothing is left out.
    const qsizetype count = (plcfBteChpx.size() - 4) / 8;
    const qint64 streamPages = gsf_input_size(wordDocument) / PageSize;
    if (count > streamPages)
        throw documentfailures::damaged(u"its character formatting index names more pages than it has"_s);
    const qsizetype pageNumbersOffset = (count + 1) * 4;
    for (qsizetype i = 0; i < count; ++i) {
        // The page number is its low 22 bits, and the page starts at that number times 512 in the
        // WordDocument stream.
        const qint64 pageNumber = readU32(plcfBteChpx, pageNumbersOffset + i * 4) & 0x3FFFFF;
        marks.readPage(readRange(wordDocument, pageNumber * PageSize, PageSize, u"a character formatting page"_s));
    }
    // The pages may name their runs in any order; lookUp's upper_bound needs the stretches sorted
    // by start.
    std::sort(marks.stretches_.begin(), marks.stretches_.end(),
              [](const Stretch& a, const Stretch& b) { return a.start < b.start; });
    return marks;
}

void CharacterMarks::readPage(QByteArrayView page)
{
    // The run offsets start at 0; run i spans the offsets at i*4 and (i+1)*4, and byte
    // offsetsStart + i holds the word offset of its property list, e.g. with 2 runs those bytes
    // are 12 and 13.
    const qsizetype runs = static_cast<quint8>(page[PageSize - 1]);
    const qsizetype offsetsStart = (runs + 1) * 4;
    if (offsetsStart + runs > PageSize - 1)
        throw documentfailures::damaged(u"a character formatting page holds too many runs"_s);
    for (qsizetype i = 0; i < runs; ++i) {
        const qsizetype chpx = qsizetype(static_cast<quint8>(page[offsetsStart + i])) * 2;
        // An offset byte of 0 means the run has no direct formatting; a list that would run past
        // the run count byte is skipped too.
        if (chpx == 0 || chpx >= PageSize - 1)
            continue;
        const qsizetype size = static_cast<quint8>(page[chpx]);
        if (chpx + 1 + size > PageSize - 1)
            continue;
        if (grpprlLeavesOut(page.sliced(chpx + 1, size)))
            stretches_.push_back({readU32(page, i * 4), readU32(page, (i + 1) * 4)});
    }
}

// Caches the widest range around fc that shares one answer. E.g. with stretches [100,200) and
// [300,400): fc 150 caches [100,200) as left out, and fc 250 caches the gap [200,300) as not. The
// header's initial cache of 1 to 0 is empty, so the first call always lands here.
void CharacterMarks::lookUp(quint32 fc)
{
    // The stretch holding fc, or the gap around it.
    auto after = std::upper_bound(stretches_.begin(), stretches_.end(), fc,
                                  [](quint32 value, const Stretch& s) { return value < s.start; });
    cachedEnd_ = after == stretches_.end() ? std::numeric_limits<quint32>::max() : after->start;
    cachedStart_ = 0;
    cachedLeftOut_ = false;
    if (after != stretches_.begin()) {
        const Stretch& before = *(after - 1);
        if (fc < before.end) {
            cachedStart_ = before.start;
            // The end is clipped to the next stretch's start, so overlapping stretches never give
            // the cache an end beyond where the next lookup is needed.
            cachedEnd_ = std::min(cachedEnd_, before.end);
            cachedLeftOut_ = true;
        } else {
            cachedStart_ = before.end;
        }
    }
}

} // namespace glyphtally
