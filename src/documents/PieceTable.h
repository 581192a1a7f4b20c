#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

namespace glyphtally {

// One piece of a binary Word document's text: characters cpStart to cpEnd lie at
// fileOffset of the WordDocument stream, one byte each when compressed, else UTF-16.
struct Piece
{
    quint32 cpStart = 0;
    quint32 cpEnd = 0;
    quint32 fileOffset = 0;
    bool compressed = false;

    qint64 byteLength(quint32 characters) const { return qint64(characters) * (compressed ? 1 : 2); }
};

// How a piece table says whether a piece is 8-bit: Word 97 marks each piece, Word
// 6.0/95's are all of the document's one width, at the offset the table gives.
enum class PieceWidths { Marked, AllEightBit, AllSixteenBit };

// The pieces of a CLX (its Prc entries passed over). Throws Failure for a table that is
// cut short or out of order.
std::vector<Piece> parsePieceTable(QByteArrayView clx, PieceWidths widths = PieceWidths::Marked);

} // namespace glyphtally
