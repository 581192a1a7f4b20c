/*
 * Parses the CLX of a binary Word document into its pieces. It passes over Prc entries (a mark, a
 * signed 16-bit size, then that many bytes) and then reads the Pcdt, whose PlcPcd holds count + 1
 * character positions followed by count 8-byte descriptors. Each descriptor's fc gives the piece's
 * offset and, for Marked widths, its width.
 */
#include "documents/PieceTable.h"

#include "documents/DocumentFailures.h"
#include "documents/LittleEndian.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr char PrcMark = 0x01;
constexpr char PcdtMark = 0x02;
constexpr qsizetype PcdSize = 8;
constexpr quint32 CompressedBit = 0x40000000;

[[noreturn]] void cutShort()
{
    throw documentfailures::damaged(u"its piece table is cut short"_s);
}

} // namespace

std::vector<Piece> parsePieceTable(QByteArrayView clx, PieceWidths widths)
{
    qsizetype position = 0;
    while (position < clx.size() && clx[position] == PrcMark) {
        if (position + 3 > clx.size())
            cutShort();
        const auto grpprlSize = static_cast<qint16>(readU16(clx, position + 1));
        if (grpprlSize < 0)
            throw documentfailures::damaged(u"its piece table has a negative length"_s);
        // A size of zero still moves past the 3 bytes of mark and size.
        position += 3 + grpprlSize;
    }
    if (position + 5 > clx.size())
        cutShort();
    if (clx[position] != PcdtMark)
        throw documentfailures::damaged(u"its piece table is missing"_s);
    const qint64 plcSize = readU32(clx, position + 1);
    const qsizetype plcOffset = position + 5;
    // At least 4 bytes are needed for the one position that ends the table.
    if (plcSize < 4 || plcSize > clx.size() - plcOffset)
        cutShort();
    // For example, plcSize 28 gives (28 - 4) / 12 = 2 pieces: 3 positions (12 bytes) and 2
    // descriptors (16 bytes).
    const qsizetype count = static_cast<qsizetype>((plcSize - 4) / (4 + PcdSize));
    const QByteArrayView plc = clx.sliced(plcOffset, static_cast<qsizetype>(plcSize));
    const qsizetype pcdOffset = (count + 1) * 4;

    std::vector<Piece> pieces;
    pieces.reserve(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        Piece piece;
        piece.cpStart = readU32(plc, i * 4);
        piece.cpEnd = readU32(plc, (i + 1) * 4);
        // Positions may not go backward, either within a piece or from one piece to the next.
        if (piece.cpEnd < piece.cpStart || (!pieces.empty() && piece.cpStart < pieces.back().cpEnd))
            throw documentfailures::damaged(u"its piece table is out of order"_s);
        // The fc sits 2 bytes into each descriptor.
        const quint32 fc = readU32(plc, pcdOffset + i * PcdSize + 2);
        if (widths == PieceWidths::Marked) {
            piece.compressed = fc & CompressedBit;
            // With the bit cleared, a compressed piece's fc is twice its byte offset; fc
            // 0x40000800 gives offset 0x400.
            piece.fileOffset = piece.compressed ? (fc & ~CompressedBit) / 2 : fc;
        } else {
            piece.compressed = widths == PieceWidths::AllEightBit;
            piece.fileOffset = fc;
        }
        pieces.push_back(piece);
    }
    return pieces;
}

} // namespace glyphtally
