/*
 * Walks a grpprl, a run of sprms that are each an opcode followed by its operand. Opcodes are 2
 * bytes for Word 97 and 1 byte for Word 6.0/95, as chosen by the walker's SprmCodes. next() reads
 * one opcode and gets the operand's length from operandSize, which uses a fixed table, the
 * opcode's spra bits or the operand itself. It then gives the operand as a slice of the grpprl.
 * When a length cannot be found or would run past the end, the walk stops and later calls return
 * false.
 */
#include "documents/WordSprms.h"

#include "documents/LittleEndian.h"

#include <array>

namespace glyphtally {

namespace {

constexpr quint16 SprmTDefTable = 0xD608;
constexpr quint16 SprmPChgTabs = 0xC615;
constexpr quint16 WordSixTDefTable = 190;
constexpr quint16 WordSixPChgTabs = 23;
constexpr int Variable = -1; // the operand's first byte gives its length

// Operand sizes of Word 6.0/95 sprms; those not listed carry their length.
const std::array<qint8, 256>& wordSixSizes()
{
    // Built once, on first use; a function-local static is initialized only once even when several
    // threads reach it.
    static const std::array<qint8, 256> sizes = [] {
        std::array<qint8, 256> result;
        // Every opcode starts as variable and the calls below set the fixed sizes; for example,
        // opcodes 4 to 11 take one byte.
        result.fill(Variable);
        const auto set = [&](int first, int last, qint8 size) {
            for (int sprm = first; sprm <= last; ++sprm)
                result[static_cast<std::size_t>(sprm)] = size;
        };
        result[0] = 0;
        set(2, 2, 2);
        set(4, 11, 1);
        set(13, 14, 1);
        set(16, 19, 2);
        set(20, 20, 4);
        set(21, 22, 2);
        set(24, 25, 1);
        set(26, 28, 2);
        set(29, 29, 1);
        set(30, 36, 2);
        set(37, 37, 1);
        set(38, 43, 2);
        set(44, 44, 1);
        set(45, 49, 2);
        set(50, 51, 1);
        set(52, 52, 0);
        set(65, 67, 1);
        set(69, 69, 2);
        set(70, 70, 4);
        set(71, 71, 1);
        set(72, 72, 2);
        set(73, 73, 3);
        set(75, 75, 1);
        set(80, 80, 2);
        set(83, 83, 0);
        set(85, 92, 1);
        set(93, 93, 2);
        set(94, 94, 1);
        set(95, 95, 3);
        set(96, 97, 2);
        set(98, 98, 1);
        set(99, 99, 2);
        set(100, 100, 1);
        set(101, 101, 2);
        set(102, 102, 1);
        set(104, 104, 1);
        set(107, 107, 2);
        set(109, 112, 2);
        set(117, 119, 1);
        set(121, 124, 2);
        set(131, 132, 1);
        set(136, 137, 3);
        set(138, 139, 1);
        set(140, 141, 2);
        set(142, 143, 1);
        set(144, 145, 2);
        set(146, 147, 1);
        set(148, 149, 2);
        set(150, 153, 1);
        set(154, 157, 2);
        set(158, 159, 1);
        set(160, 161, 2);
        set(162, 162, 1);
        set(163, 163, 0);
        set(164, 171, 2);
        set(182, 184, 2);
        set(185, 186, 1);
        set(187, 187, 12);
        set(189, 189, 2);
        set(192, 192, 4);
        set(193, 193, 5);
        set(194, 194, 4);
        set(195, 195, 2);
        set(196, 196, 4);
        set(197, 198, 2);
        set(199, 199, 5);
        set(200, 200, 4);
        return result;
    }();
    return sizes;
}

// The operand size of a Word 97 sprm, from its spra bits.
int word97Size(quint16 sprm)
{
    // The top three bits are the spra: 0x6A09 has spra 3 and a 4-byte operand, while 0xD608 has
    // spra 6, which is variable.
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
        return Variable;
    }
}

} // namespace

const SprmCodes& SprmCodes::ofWord97()
{
    static const SprmCodes codes{0x0800, 0x083C, 0x4A30, 0x6A09, 0x4A4F, false};
    return codes;
}

const SprmCodes& SprmCodes::ofWordSix()
{
    static const SprmCodes codes{65, 92, 80, 74, 93, true};
    return codes;
}

qsizetype SprmWalker::operandSize(qsizetype at) const
{
    // A fixed size from the table or the spra is used as it is; only when there is none does the
    // operand give its length.
    const int fixed = codes_.wordSix ? wordSixSizes()[sprm_] : word97Size(sprm_);
    if (fixed != Variable)
        return fixed;
    // Returning -1 makes next() end the whole walk at this sprm.
    if (sprm_ == (codes_.wordSix ? WordSixPChgTabs : SprmPChgTabs))
        return -1; // its length is coded in its content; nothing after it is for characters
    if (sprm_ == (codes_.wordSix ? WordSixTDefTable : SprmTDefTable))
        return at + 2 <= grpprl_.size() ? qsizetype(readU16(grpprl_, at)) + 1 : -1;
    if (at >= grpprl_.size())
        return -1;
    // Any other variable sprm has a one-byte length counting the bytes after it, so a length byte
    // of 5 gives a 6-byte operand that includes that byte.
    return qsizetype(static_cast<quint8>(grpprl_[at])) + 1;
}

bool SprmWalker::next()
{
    const qsizetype codeSize = codes_.wordSix ? 1 : 2;
    // Too few bytes left for an opcode ends the walk without moving position_.
    if (position_ + codeSize > grpprl_.size())
        return false;
    sprm_ = codes_.wordSix ? static_cast<quint8>(grpprl_[position_]) : readU16(grpprl_, position_);
    position_ += codeSize;
    const qsizetype size = operandSize(position_);
    // An operand with no size or one that runs past the end sets position_ to the end, so every
    // later next() also returns false.
    if (size < 0 || position_ + size > grpprl_.size()) {
        position_ = grpprl_.size();
        return false;
    }
    // operand_ views the grpprl's own bytes and, for variable sprms, includes the length byte or
    // bytes.
    operand_ = grpprl_.sliced(position_, size);
    position_ += size;
    return true;
}

} // namespace glyphtally
