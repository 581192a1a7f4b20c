/*
 * Reads the file information block at the start of a WordDocument stream. It checks the
 * identifier, turns away Word 6.0/95 and encrypted files, then follows FibBase through three
 * arrays, each placed after the count of the one before it, to find the main story's length and
 * two offset/length pairs. Every read beyond the fixed base goes through u16At() or u32Ai(), so a
 * short head throws instead of reading past its end.
 */
#include "platform/word/WordFib.h"

#include "platform/word/DocumentFailures.h"
#include "platform/word/LittleEndian.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr quint16 WordIdent = 0xA5EC;
constexpr quint16 WordSixIdent = 0xA5DC;
// Word 97 wrote 193; Word 6.0 and 95 wrote 101 to 105.
constexpr quint16 FirstWord97Fib = 0xC0;
// The fixed base. The direct readU16() calls below stay inside it once the size check has passed.
constexpr qsizetype FibBaseSize = 0x20;
constexpr int CcpTextIndex = 3;
constexpr int PlcfBteChpxIndex = 12;
constexpr int ClxIndex = 33;

[[noreturn]] void cutShort() { throw documentfailures::damaged(u"its file information block is cut short"_s); }

// With a 40-byte head, a read at offset 39 needs bytes 39 and 40 and throws.
quint16 u16At(QByteArrayView head, qsizetype offset)
{
    if (offset + 2 > head.size())
        cutShort();
    return readU16(head, offset);
}

quint32 u32At(QByteArrayView head, qsizetype offset)
{
    if (offset + 4 > head.size())
        cutShort();
    return readU32(head, offset);
}

} // namespace

WordFib parseWordFib(QByteArrayView head)
{
    if (head.size() < FibBaseSize)
        cutShort();
    const quint16 ident = readU16(head, 0);
    if (ident == WordSixIdent)
        throw documentfailures::wordSixOrNinetyFive();
    if (ident != WordIdent)
        throw documentfailures::damaged(u"its WordDocument stream does not begin with a file information block"_s);
    WordFib fib;
    fib.nFib = readU16(head, 2);
    const quint16 flags = readU16(head, 0x0A);
    fib.encrypted = flags & 0x0100;
    fib.tableStreamOne = flags & 0x0200;
    // A block with Word's identifier but an nFib below 0xC0 is still refused as Word 6.0/95.
    if (fib.nFib < FirstWord97Fib)
        throw documentfailures::wordSixOrNinetyFive();
    if (fib.encrypted)
        throw documentfailures::encrypted();

    // FibBase, then three arrays, each after its own count.
    const qsizetype cswOffset = FibBaseSize;
    // The count sits at 0x20. If it is 14, the next count lies at 0x20 + 2 + 28 = 0x3E.
    const qsizetype cslwOffset = cswOffset + 2 + qsizetype(u16At(head, cswOffset)) * 2;
    const qsizetype cslw = u16At(head, cslwOffset);
    const qsizetype rgLwOffset = cslwOffset + 2;
    // Index 3 needs at least four 32-bit entries.
    if (cslw <= CcpTextIndex)
        cutShort();
    fib.ccpText = u32At(head, rgLwOffset + CcpTextIndex * 4);
    const qsizetype cbRgFcLcbOffset = rgLwOffset + cslw * 4;
    const qsizetype pairs = u16At(head, cbRgFcLcbOffset);
    const qsizetype rgFcLcbOffset = cbRgFcLcbOffset + 2;
    // Index 33 needs at least 34 pairs. Each pair is 8 bytes: the offset, then the length.
    if (pairs <= ClxIndex)
        cutShort();
    const auto pairAt = [&](int index) {
        return FcLcb{u32At(head, rgFcLcbOffset + index * 8), u32At(head, rgFcLcbOffset + index * 8 + 4)};
    };
    fib.clx = pairAt(ClxIndex);
    fib.plcfBteChpx = pairAt(PlcfBteChpxIndex);
    return fib;
}

} // namespace glyphtally
