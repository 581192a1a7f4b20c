#include "documents/BinaryWordDocument.h"

#include "documents/BinaryWordStory.h"
#include "documents/CharacterMarks.h"
#include "documents/CompoundDirectory.h"
#include "documents/DocumentFailures.h"
#include "documents/GsfHandles.h"
#include "documents/LittleEndian.h"
#include "documents/PieceTable.h"
#include "documents/WordCodePages.h"
#include "documents/WordFib.h"
#include "platform/AnsiCodePage.h"
#include "platform/Failure.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// The file information block of any version fits in this.
constexpr qint64 FibReadBytes = 4096;
constexpr qint64 ChunkCharacters = 32 * 1024;
constexpr quint16 MacintoshCharacterSet = 256;
// A symbol character stands in the text as this placeholder.
constexpr char16_t SymbolPlaceholder = u'(';

// Word 97 8-bit text is Latin-1 except that 0x82-0x9F are taken as Windows-1252 has them.
const ByteTable& compressedTextTable()
{
    static const ByteTable table = [] {
        ByteTable result{};
        const AnsiCodePage page(u"windows-1252"_s);
        const auto& windows1252 = page.byteTable();
        for (std::size_t byte = 0; byte < result.size(); ++byte)
            result[byte] = byte >= 0x82 && byte <= 0x9F ? windows1252[byte] : static_cast<char16_t>(byte);
        return result;
    }();
    return table;
}

InputHandle requiredStream(GsfInput* file, GsfInfile* compoundFile, QStringView name)
{
    InputHandle stream = childByName(compoundFile, name);
    if (!stream)
        throw missingStream(file, name);
    return stream;
}

QByteArray readTable(GsfInput* tableStream, FcLcb where, const QString& what, const ReadLimits& limits)
{
    if (where.length > limits.maxTableBytes)
        throw documentfailures::refused(what + u" is larger than any document needs"_s);
    return readRange(tableStream, where.offset, where.length, what);
}

// A table the text can do without: one that is missing or out of place is taken as empty.
QByteArray optionalTable(GsfInput* tableStream, FcLcb where, const ReadLimits& limits)
{
    if (where.length > limits.maxTableBytes || qint64(where.offset) + where.length > gsf_input_size(tableStream))
        return {};
    return readRange(tableStream, where.offset, where.length, u"a table"_s);
}

// One byte of 8-bit text in a code page (a double-byte page's single-byte characters
// included).
char16_t characterOfByte(const AnsiCodePage& page, quint8 byte)
{
    if (page.isSingleByte())
        return page.byteTable()[byte];
    if (byte < 0x80)
        return byte;
    const char single = char(byte);
    const QString decoded = page.decode(QByteArrayView(&single, 1));
    return decoded.isEmpty() ? char16_t(byte) : decoded[0].unicode();
}

PieceWidths pieceWidths(const WordFib& fib)
{
    if (!fib.wordSix)
        return PieceWidths::Marked;
    return fib.extendedCharacters ? PieceWidths::AllSixteenBit : PieceWidths::AllEightBit;
}

// Where the main story ends: at ccpText, unless that lies beyond the pieces. The other
// stories follow the main one (and a last paragraph mark after them), so their lengths
// tell where it really ends, and their text is not taken for its.
quint32 mainStoryEndIn(const std::vector<Piece>& pieces, const WordFib& fib)
{
    const quint32 lastCp = pieces.empty() ? 0 : pieces.back().cpEnd;
    if (fib.ccpText <= lastCp)
        return fib.ccpText;
    const qint64 end = qint64(lastCp) - fib.ccpOtherStories - (fib.ccpOtherStories > 0 ? 1 : 0);
    if (end < 0)
        throw documentfailures::damaged(u"its stories are longer together than its piece table"_s);
    return quint32(end);
}

// The code pages of Word 6.0/95 8-bit text: the page of each font's character set, else
// the document's own (from its language, or the system's).
class WordSixCodePages
{
public:
    WordSixCodePages(const WordFib& fib, QByteArrayView fontTable, const AnsiCodePage& ansiCodePage)
    {
        const QString ownName =
            fib.characterSet == MacintoshCharacterSet ? u"macintosh"_s : codePageOfLanguage(fib.lid);
        documentPage_ = ownName.isEmpty() || ownName == ansiCodePage.name() ? &ansiCodePage : &pageNamed(ownName);
        // The font table: its size, then each font's entry after its size less one.
        for (qsizetype at = 2; at + 5 <= fontTable.size();) {
            const QString name = codePageOfCharacterSet(static_cast<quint8>(fontTable[at + 4]));
            fontPages_.push_back(name.isEmpty() ? documentPage_ : &pageNamed(name));
            at += qsizetype(static_cast<quint8>(fontTable[at])) + 1;
        }
    }

    const AnsiCodePage& pageOfFont(int font) const
    {
        return font >= 0 && std::size_t(font) < fontPages_.size() ? *fontPages_[std::size_t(font)] : *documentPage_;
    }

private:
    const AnsiCodePage& pageNamed(const QString& name)
    {
        auto found = byName_.find(name);
        if (found == byName_.end()) {
            try {
                pages_.emplace_back(name);
            } catch (const Failure&) {
                return *documentPage_; // a page this system's ICU lacks
            }
            found = byName_.emplace(name, &pages_.back()).first;
        }
        return *found->second;
    }

    std::deque<AnsiCodePage> pages_;
    std::map<QString, const AnsiCodePage*> byName_;
    const AnsiCodePage* documentPage_ = nullptr;
    std::vector<const AnsiCodePage*> fontPages_;
};

class PieceReader
{
public:
    PieceReader(GsfInput* wordDocument, CharacterMarks& marks, const WordSixCodePages* wordSixPages,
                BinaryWordStory& story)
        : wordDocument_(wordDocument), marks_(marks), wordSixPages_(wordSixPages), story_(story)
    {}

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
            if (wordSixPages_ && piece.compressed)
                addWordSix(bytes, static_cast<quint32>(offset));
            else if (wordSixPages_)
                addWordSixWide(bytes, static_cast<quint32>(offset));
            else if (piece.compressed)
                addCompressed(bytes, static_cast<quint32>(offset));
            else
                addUtf16(bytes, static_cast<quint32>(offset));
            done += count;
        }
    }

private:
    void add(char16_t unit, const CharacterLook& look)
    {
        story_.add(unit == SymbolPlaceholder && look.symbol ? look.symbol : unit, look.leftOut);
    }

    void addCompressed(QByteArrayView bytes, quint32 fc)
    {
        const auto& table = compressedTextTable();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            add(table[static_cast<quint8>(bytes[i])], marks_.look(fc + static_cast<quint32>(i)));
    }

    void addUtf16(QByteArrayView bytes, quint32 fc)
    {
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            add(readU16(bytes, i), marks_.look(fc + static_cast<quint32>(i)));
    }

    // Each character in its font's code page; a double-byte page takes a lead byte with
    // the byte after it.
    void addWordSix(QByteArrayView bytes, quint32 fc)
    {
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const CharacterLook& look = marks_.look(fc + static_cast<quint32>(i));
            const AnsiCodePage& page = wordSixPages_->pageOfFont(look.font);
            const auto byte = static_cast<quint8>(bytes[i]);
            const QString pair = !page.isSingleByte() && byte >= 0x80 && i + 1 < bytes.size()
                                     ? page.decode(bytes.sliced(i, 2))
                                     : QString();
            if (pair.size() == 1) {
                add(pair[0].unicode(), look);
                ++i;
            } else {
                add(characterOfByte(page, byte), look);
            }
        }
    }

    // Word 6.0/95 with extended characters (as its Far East editions write): each 16-bit
    // unit is a character of its font's code page, a double-byte one (lead byte high)
    // or a single byte.
    void addWordSixWide(QByteArrayView bytes, quint32 fc)
    {
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const CharacterLook& look = marks_.look(fc + static_cast<quint32>(i));
            const AnsiCodePage& page = wordSixPages_->pageOfFont(look.font);
            const quint16 unit = readU16(bytes, i);
            const char pairBytes[2] = {char(unit >> 8), char(unit & 0xFF)};
            const QString pair =
                unit > 0xFF && !page.isSingleByte() ? page.decode(QByteArrayView(pairBytes, 2)) : QString();
            add(pair.size() == 1 ? pair[0].unicode() : characterOfByte(page, quint8(unit & 0xFF)), look);
        }
    }

    GsfInput* wordDocument_;
    CharacterMarks& marks_;
    const WordSixCodePages* wordSixPages_;
    BinaryWordStory& story_;
};

} // namespace

QString binaryWordText(GsfInput* file, GsfInfile* compoundFile, const AnsiCodePage& ansiCodePage,
                       const ReadLimits& limits)
{
    InputHandle wordDocument = requiredStream(file, compoundFile, u"WordDocument");
    const qint64 headSize = std::min<qint64>(gsf_input_size(wordDocument.get()), FibReadBytes);
    const QByteArray head = readRange(wordDocument.get(), 0, headSize, u"its file information block"_s);
    const WordFib fib = parseWordFib(head);

    // Word 6.0/95 keeps its tables in the WordDocument stream.
    InputHandle tableStream;
    if (!fib.wordSix)
        tableStream = requiredStream(file, compoundFile, fib.tableStreamOne ? u"1Table" : u"0Table");
    GsfInput* tables = fib.wordSix ? wordDocument.get() : tableStream.get();

    std::vector<Piece> pieces;
    if (fib.wordSix && !(fib.complex && fib.clx.length > 0))
        pieces.push_back({0, fib.ccpText, fib.fcMin, !fib.extendedCharacters}); // not fast-saved: one stretch
    else
        pieces = parsePieceTable(readTable(tables, fib.clx, u"its piece table"_s, limits), pieceWidths(fib));
    const quint32 mainStoryEnd = mainStoryEndIn(pieces, fib);

    const SprmCodes& codes = fib.wordSix ? SprmCodes::ofWordSix() : SprmCodes::ofWord97();
    // Formatting that cannot be read is passed over: the text does not depend on it.
    const QByteArray characterIndex = optionalTable(tables, fib.plcfBteChpx, limits);
    const QByteArray paragraphIndex = optionalTable(tables, fib.plcfBtePapx, limits);
    const QByteArray stylesheet = optionalTable(tables, fib.stylesheet, limits);
    CharacterMarks marks = CharacterMarks::read(wordDocument.get(), {characterIndex, paragraphIndex},
                                                WordStyles::read(stylesheet, codes), codes);

    std::optional<WordSixCodePages> wordSixPages;
    if (fib.wordSix) {
        wordSixPages.emplace(fib, optionalTable(tables, fib.fontTable, limits), ansiCodePage);
    }

    StoryText text(limits.maxTextBytes);
    BinaryWordStory story(text);
    PieceReader reader(wordDocument.get(), marks, wordSixPages ? &*wordSixPages : nullptr, story);
    for (const Piece& piece : pieces) {
        if (piece.cpStart >= mainStoryEnd)
            break;
        reader.read(piece, std::min(piece.cpEnd, mainStoryEnd) - piece.cpStart);
    }
    return std::move(text).finish();
}

} // namespace glyphtally
