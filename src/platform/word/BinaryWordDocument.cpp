/*
 * Reads the main story of a binary Word document out of an open compound file. binaryWordText
 * parses the file information block at the head of the WordDocument stream, picks the table stream
 * it names, and reads the piece table and the character formatting index from there. PieceReader
 * then walks the pieces up to ccpText, reading each in bounded chunks and turning its bytes into
 * UTF-16 units. Each unit goes with its left-out flag from CharacterMarks to BinaryWordStory,
 * which writes into a StoryText capped at maxTextBytes. Missing streams, pieces outside the stream
 * and oversized tables throw Failure values.
 */
#include "platform/word/BinaryWordDocument.h"

#include "platform/AnsiCodePage.h"
#include "platform/word/BinaryWordStory.h"
#include "platform/word/CharacterMarks.h"
#include "platform/word/DocumentFailures.h"
#include "platform/word/GsfHandles.h"
#include "platform/word/LittleEndian.h"
#include "platform/word/PieceTable.h"
#include "platform/word/WordFib.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// The file information block of any version fits in this.
constexpr qint64 FibReadBytes = 4096;
// Characters per read, so a long piece is never held whole; each readRange covers the byte length
// of at most this many characters.
constexpr qint64 ChunkCharacters = 32 * 1024;

// 8-bit text is Latin-1 except that 0x82-0x9F are taken as Windows-1252 has them.
const std::array<char16_t, 256>& compressedTextTable()
{
    // Built once, on the first call, as a function-local static; e.g. byte 0x41 stays U+0041 and
    // byte 0xA0 stays U+00A0, while only 0x82 to 0x9F take their values from the Windows-1252 byte
    // table.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> result{};
        const AnsiCodePage page(u"windows-1252"_s);
        const auto& windows1252 = page.byteTable();
        for (std::size_t byte = 0; byte < result.size(); ++byte)
            result[byte] = byte >= 0x82 && byte <= 0x9F ? windows1252[byte] : static_cast<char16_t>(byte);
        return result;
    }();
    return table;
}

// Throws damaged for a missing stream, so callers never go on with a null handle.
InputHandle requiredStream(GsfInfile* compoundFile, QStringView name)
{
    InputHandle stream = childByName(compoundFile, name);
    if (!stream)
        throw documentfailures::damaged(u"its "_s + name.toString() + u" stream is missing"_s);
    return stream;
}

// The length is checked before anything is read, so an oversized length in the file information
// block is refused rather than allocated; readRange then checks the range against the stream.
QByteArray readTable(GsfInput* tableStream, FcLcb where, const QString& what, const ReadLimits& limits)
{
    if (where.length > limits.maxTableBytes)
        throw documentfailures::refused(what + u" is larger than any document needs"_s);
    return readRange(tableStream, where.offset, where.length, what);
}

class PieceReader
{
public:
    PieceReader(GsfInput* wordDocument, CharacterMarks& marks, BinaryWordStory& story)
        : wordDocument_(wordDocument), marks_(marks), story_(story)
    {
    }

    // The whole piece is checked against the stream size first, then read in chunks at
    // byteLength(done) past its start; e.g. 70000 characters are read as 32768, 32768 and 4464.
    // Each chunk's stream offset is passed on as the fc, so the formatting lookups line up with
    // the bytes.
    void read(const Piece& piece, quint32 characters)
    {
        const qint64 streamSize = gsf_input_size(wordDocument_);
        const qint64 byteLength = piece.byteLength(characters);
        if (qint64(piece.fileOffset) + byteLength > streamSize)
            throw documentfailures::damaged(u"a piece of its text lies outside the WordDocument stream"_s);
        for (quint32 done = 0; done < characters;) {
            const auto count = static_cast<quint32>(std::min<qint64>(characters - done, ChunkCharacters));
            const qint64 offset = piece.fileOffset + piece.byteLength(done);
            const QByteArray bytes = readRange(wordDocument_, offset, piece.byteLength(count), u"its text"_s);
            if (piece.compressed)
                addCompressed(bytes, static_cast<quint32>(offset));
            else
                addUtf16(bytes, static_cast<quint32>(offset));
            done += count;
        }
    }

private:
    // One byte per character, so character i of the chunk sits at stream offset fc + i.
    void addCompressed(QByteArrayView bytes, quint32 fc)
    {
        const auto& table = compressedTextTable();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            story_.add(table[static_cast<quint8>(bytes[i])], marks_.leftOut(fc + static_cast<quint32>(i)));
    }

    // Two bytes per character, so the fc advances by 2 per unit; a trailing odd byte in the chunk
    // is not added.
    void addUtf16(QByteArrayView bytes, quint32 fc)
    {
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            story_.add(readU16(bytes, i), marks_.leftOut(fc + static_cast<quint32>(i)));
    }

    GsfInput* wordDocument_;
    CharacterMarks& marks_;
    BinaryWordStory& story_;
};

} // namespace

QString binaryWordText(GsfInfile* compoundFile, const ReadLimits& limits)
{
    InputHandle wordDocument = requiredStream(compoundFile, u"WordDocument");
    // A stream shorter than 4096 bytes is read whole, and parseWordFib gets only what is there.
    const qint64 headSize = std::min<qint64>(gsf_input_size(wordDocument.get()), FibReadBytes);
    const QByteArray head = readRange(wordDocument.get(), 0, headSize, u"its file information block"_s);
    const WordFib fib = parseWordFib(head);

    InputHandle tableStream = requiredStream(compoundFile, fib.tableStreamOne ? u"1Table" : u"0Table");
    const std::vector<Piece> pieces =
        parsePieceTable(readTable(tableStream.get(), fib.clx, u"its piece table"_s, limits));
    // The formatting marks are read before any text, because every character added asks them
    // whether it is left out.
    CharacterMarks marks = CharacterMarks::read(
        wordDocument.get(),
        readTable(tableStream.get(), fib.plcfBteChpx, u"its character formatting index"_s, limits));

    StoryText text(limits.maxTextBytes);
    BinaryWordStory story(text);
    PieceReader reader(wordDocument.get(), marks, story);
    // The loop stops at the first piece that starts at or past ccpText, so it relies on the pieces
    // coming in character-position order; the last piece read is trimmed, e.g. a piece spanning
    // 100 to 250 with ccpText 200 gives 100 characters.
    for (const Piece& piece : pieces) {
        if (piece.cpStart >= fib.ccpText)
            break;
        reader.read(piece, std::min(piece.cpEnd, fib.ccpText) - piece.cpStart);
    }
    return std::move(text).finish();
}

} // namespace glyphtally
