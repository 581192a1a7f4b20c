/*
 * Parses the head of a WordDocument stream into a WordFib. parseWordFib checks the identifier and
 * version and reads the fields both formats share. It throws on an encrypted file, then hands the
 * head to readWordSix, which reads fixed offsets, or to readWord97, which walks the counted arrays
 * after FibBase to find ccpText and the table pointers. Every read goes through u16At or u32At,
 * which throw a damaged failure when the head is too short for the field.
 */
#include "documents/WordFib.h"

#include "documents/DocumentFailures.h"
#include "documents/LittleEndian.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// These identifiers are the first two bytes of the head. The older one counts only for versions
// below FirstWord97Fib.
constexpr quint16 WordIdent = 0xA5EC;
constexpr quint16 WordSixIdent = 0xA5DC;
// Word 97 wrote 193; Word 6.0 and 95 wrote 101 to 105, some of them under an identifier
// of their own, so the version number decides.
constexpr quint16 FirstWord97Fib = 0xC0;
// A version in this range is taken as Word 6.0/95 whatever the identifier says.
constexpr quint16 FirstWordSixFib = 101;
constexpr quint16 LastWordSixFib = 105;
constexpr qsizetype FibBaseSize = 0x20;
// Bits of the flags word at offset 0x0A.
constexpr quint16 ComplexFlag = 0x0004;
constexpr quint16 EncryptedFlag = 0x0100;
constexpr quint16 TableStreamOneFlag = 0x0200;
constexpr quint16 ExtendedCharactersFlag = 0x1000;
// The stories after the main one: footnotes, headers, macros, comments, endnotes, text
// boxes, header text boxes; their counts follow ccpText's.
constexpr int OtherStories = 7;
// Indexes into the table pointers, the same in both versions.
constexpr int StylesheetIndex = 1;
constexpr int FontTableIndex = 15;
constexpr int PlcfBteChpxIndex = 12;
constexpr int PlcfBtePapxIndex = 13;
constexpr int ClxIndex = 33;
// Word 6.0/95 keeps its counts and table pointers at fixed offsets.
constexpr qsizetype WordSixCcpTextOffset = 0x34;
constexpr qsizetype WordSixFcLcbOffset = 0x58;

[[noreturn]] void cutShort()
{
    throw documentfailures::damaged(u"its file information block is cut short"_s);
}

quint16 u16At(QByteArrayView head, qsizetype offset)
{
    // Every field read goes through this check, so a head that stops partway through a field
    // always throws the same damaged failure.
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

FcLcb pairAt(QByteArrayView head, qsizetype tableOffset, int index)
{
    // Each table pointer is an 8-byte pair, offset then length; index 33 at table offset 0x58
    // reads bytes 0x160 to 0x167.
    return FcLcb{u32At(head, tableOffset + index * 8), u32At(head, tableOffset + index * 8 + 4)};
}

void readWordSix(QByteArrayView head, WordFib& fib)
{
    fib.characterSet = u16At(head, 0x14);
    fib.fcMin = u32At(head, 0x18);
    // The seven counts after ccpText follow it in 4-byte steps, from 0x38 to 0x50, and are summed
    // into one total.
    fib.ccpText = u32At(head, WordSixCcpTextOffset);
    for (int story = 1; story <= OtherStories; ++story)
        fib.ccpOtherStories += u32At(head, WordSixCcpTextOffset + story * 4);
    fib.stylesheet = pairAt(head, WordSixFcLcbOffset, StylesheetIndex);
    fib.fontTable = pairAt(head, WordSixFcLcbOffset, FontTableIndex);
    fib.plcfBteChpx = pairAt(head, WordSixFcLcbOffset, PlcfBteChpxIndex);
    fib.plcfBtePapx = pairAt(head, WordSixFcLcbOffset, PlcfBtePapxIndex);
    fib.clx = pairAt(head, WordSixFcLcbOffset, ClxIndex);
}

void readWord97(QByteArrayView head, WordFib& fib)
{
    // FibBase, then three arrays, each after its own count.
    const qsizetype cswOffset = FibBaseSize;
    // csw counts 16-bit values, so a csw of 14 puts cslw at 0x20 + 2 + 28 = 0x3E.
    const qsizetype cslwOffset = cswOffset + 2 + qsizetype(u16At(head, cswOffset)) * 2;
    const qsizetype cslw = u16At(head, cslwOffset);
    const qsizetype rgLwOffset = cslwOffset + 2;
    constexpr int CcpTextIndex = 3;
    // ccpText is the fourth 32-bit value, so an array of three values or fewer cannot hold it.
    if (cslw <= CcpTextIndex)
        cutShort();
    fib.ccpText = u32At(head, rgLwOffset + CcpTextIndex * 4);
    // A story is counted only while its count lies inside the cslw values, so a short array adds
    // fewer stories instead of failing.
    for (int story = 1; story <= OtherStories && CcpTextIndex + story < cslw; ++story)
        fib.ccpOtherStories += u32At(head, rgLwOffset + (CcpTextIndex + story) * 4);
    // With cslw at 0x3E and a cslw of 22, cbRgFcLcb sits at 0x3E + 2 + 88 = 0x98.
    const qsizetype cbRgFcLcbOffset = rgLwOffset + cslw * 4;
    const qsizetype pairs = u16At(head, cbRgFcLcbOffset);
    const qsizetype rgFcLcbOffset = cbRgFcLcbOffset + 2;
    // The clx pair, at index 33, is the highest index read, so at least 34 pairs are required.
    if (pairs <= ClxIndex)
        cutShort();
    fib.stylesheet = pairAt(head, rgFcLcbOffset, StylesheetIndex);
    fib.fontTable = pairAt(head, rgFcLcbOffset, FontTableIndex);
    fib.plcfBteChpx = pairAt(head, rgFcLcbOffset, PlcfBteChpxIndex);
    fib.plcfBtePapx = pairAt(head, rgFcLcbOffset, PlcfBtePapxIndex);
    fib.clx = pairAt(head, rgFcLcbOffset, ClxIndex);
}

} // namespace

WordFib parseWordFib(QByteArrayView head)
{
    if (head.size() < FibBaseSize)
        cutShort();
    const quint16 ident = readU16(head, 0);
    WordFib fib;
    fib.nFib = readU16(head, 2);
    // Versions 101 to 105 are Word 6.0/95 under either identifier; the older identifier also
    // counts for any version below 0xC0.
    fib.wordSix = (fib.nFib >= FirstWordSixFib && fib.nFib <= LastWordSixFib) ||
                  (ident == WordSixIdent && fib.nFib < FirstWord97Fib);
    // A Word 97 head needs both the main identifier and a version of 0xC0 or more. For example,
    // 0xA5EC with version 0x68 still passes, as Word 6.0/95, because of its version.
    if (!fib.wordSix && (ident != WordIdent || fib.nFib < FirstWord97Fib))
        throw documentfailures::damaged(u"its WordDocument stream does not begin with a file information block"_s);
    fib.lid = readU16(head, 0x06);
    const quint16 flags = readU16(head, 0x0A);
    fib.encrypted = flags & EncryptedFlag;
    fib.complex = flags & ComplexFlag;
    // This bit is kept only for Word 6.0/95; for a Word 97 block the field is always false.
    fib.extendedCharacters = fib.wordSix && (flags & ExtendedCharactersFlag);
    // Word 6.0/95 has no table stream; the same bit says "read-only recommended" there.
    fib.tableStreamOne = !fib.wordSix && (flags & TableStreamOneFlag);
    // This check runs before the version-specific reads, so an encrypted file throws the encrypted
    // failure and not a damaged one from a later field.
    if (fib.encrypted)
        throw documentfailures::encrypted();
    if (fib.wordSix)
        readWordSix(head, fib);
    else
        readWord97(head, fib);
    return fib;
}

} // namespace glyphtally
