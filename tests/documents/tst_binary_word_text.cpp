// The main story of Word 97-2003 documents built here stream by stream.
#include "WordTestDocuments.h"

#include "documents/DocumentText.h"
#include "platform/AnsiCodePage.h"

#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
using namespace glyphtally::test;

namespace {
// Sprm codes as a Word 97-2003 property list stores them; the rows below show that 0x0800 and
// 0x083C leave text out while 0x0835 keeps it.
constexpr quint16 SprmCFRMarkDel = 0x0800;
constexpr quint16 SprmCFVanish = 0x083C;
constexpr quint16 SprmCFBold = 0x0835;
// The one-byte sprm that Word 6.0/95 formatting in these tests uses to hide text.
constexpr quint16 WordSixCFVanish = 92;

// Two bytes, least significant first: 0x083C gives 3C 08, the order in which every multi-byte
// value in these streams is written.
QByteArray le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Character properties: hidden (or not), a character style, a symbol, a Word 6.0/95 font.
QByteArray vanish(quint8 operand)
{
    // Three bytes: the sprm, then the one-byte operand; the rows use 0, 1, 0x80 and 0x81.
    return le16(SprmCFVanish) + char(operand);
}
QByteArray characterStyle(quint16 istd)
{
    // Four bytes: sprm 0x4A30, then the 16-bit index of the style in the style sheet.
    return le16(0x4A30) + le16(istd);
}
QByteArray symbol(char16_t character)
{
    // Six bytes: sprm 0x6A09, a 16-bit 1 and the 16-bit character code.
    return le16(0x6A09) + le16(1) + le16(character);
}
QByteArray wordSixFont(quint16 font)
{
    // Three bytes: the one-byte sprm 93, then a 16-bit font index into
    // WordSixOptions::fontCharacterSets.
    return char(93) + le16(font);
}

// 16-bit units as a Word 6.0/95 document with extended characters stores them.
QByteArray units(const QList<quint16>& values)
{
    // {0x8ABF, '!'} gives BF 8A 21 00, each unit low byte first.
    QByteArray bytes;
    for (const quint16 value : values)
        bytes += le16(value);
    return bytes;
}

// Changes the size that the compound file's directory declares for a stream.
QByteArray withDeclaredSize(QByteArray file, const QString& stream, quint32 size)
{
    // Directory entries store their names in UTF-16 little-endian, so the name is encoded the same
    // way before being searched for in the whole file.
    QByteArray name;
    for (QChar c : stream)
        name += le16(c.unicode());
    const qsizetype entry = file.indexOf(name);
    // indexOf gives -1 when the name is absent; the check also excludes 0, where the file's header
    // lies.
    Q_ASSERT(entry > 0);
    // The entry's 32-bit stream size lies 0x78 bytes after the start of its name field, which
    // opens the entry.
    qToLittleEndian(size, file.data() + entry + 0x78);
    return file;
}
} // namespace

// Each test with a _data twin runs once per row the twin adds, fetching its columns by name.
class BinaryWordTextTest : public QObject
{
    Q_OBJECT

private slots:
    void storyText_data();
    void storyText();
    void piecesAreReadInTheirOwnEncoding();
    void storyEndsAtCcpText();
    void storyEndsBeforeTheOtherStoriesWhenCcpTextIsTooLong_data();
    void storyEndsBeforeTheOtherStoriesWhenCcpTextIsTooLong();
    void formattingLeavesTextOut_data();
    void formattingLeavesTextOut();
    void refusedOrDamaged_data();
    void refusedOrDamaged();
    void damagedFormattingIsPassedOver_data();
    void damagedFormattingIsPassedOver();
    void styleHidesText_data();
    void styleHidesText();
    void symbolsAreTheCharactersTheyName();
    void wordSixText_data();
    void wordSixText();
    void wordSixUsesTheSystemPageForAnUnknownLanguage();
};

// Each row's story is written as one uncompressed piece, and the expected text is what textOf
// returns for it.
void BinaryWordTextTest::storyText_data()
{
    QTest::addColumn<QString>("story");
    QTest::addColumn<QString>("text");
    QTest::newRow("paragraphs") << u"One\rTwo\r"_s << u"One\rTwo\r"_s;
    // The literal is split after each \x07 so that the next character, such as 'b', is not taken
    // as another hex digit of the escape. Each cell or row mark comes back as "\r\a": "a\x07"
    // becomes "a\r\a".
    QTest::newRow("cell and row marks") << u"a\x07"
                                           "b\x07\x07"
                                           "after\r"_s
                                        << u"a\r\ab\r\a\r\aafter\r"_s;
    // 0x13 opens a field, 0x14 separates its code from its result and 0x15 closes it; only the
    // result, "7", is kept.
    QTest::newRow("field: result only") << u"\x13 PAGE \x14"
                                           "7\x15!\r"_s
                                        << u"7!\r"_s;
    QTest::newRow("field without separator") << u"a\x13 TC x \x15"
                                                "b\r"_s
                                             << u"ab\r"_s;
    // Only the outer result survives: the outer code "IF " plus the inner field DATE is dropped,
    // and the inner TIME field inside the result gives its own result, so "outer " + "inner".
    QTest::newRow("nested fields") << u"\x13IF \x13"
                                      "DATE\x14"
                                      "code\x15 \x14outer \x13TIME\x14inner\x15\x15\r"_s
                                   << u"outer inner\r"_s;
    QTest::newRow("stray field end") << u"a\x15"
                                        "b\r"_s
                                     << u"ab\r"_s;
    QTest::newRow("picture and drawing anchors dropped") << u"a\x01"
                                                            "b\x08"
                                                            "c\r"_s
                                                         << u"abc\r"_s;
    QTest::newRow("special characters kept")
        << u"\v\f\x0E\t\u00A0\x1E\x1F\x02\r"_s << u"\v\f\x0E\t\u00A0\x1E\x1F\x02\r"_s;
    QTest::newRow("unicode") << u"\u0416\u20AC\r"_s << u"\u0416\u20AC\r"_s;
    // A phonetic guide is an EQ field drawing the guide over its base: the base counts.
    QTest::newRow("ruby: base in, guide out")
        << u"\x13 EQ \\* jc2 \\* \"Font:MS Mincho\" \\* hps10 \\o\\ad(\\s\\up 9(\u304B\u3093),\u6F22)\x15\u5B57\r"_s
        << u"\u6F22\u5B57\r"_s;
    QTest::newRow("ruby: two in one field, ';' between arguments")
        << u"\x13"
           "eq \\o\\ac(\\s\\up 10(g);B)\\o(\\s\\up 10(h),C)\x15\r"_s
        << u"BC\r"_s;
    // With a separator present, the result R wins over the base B found in the code.
    QTest::newRow("ruby: a result is kept instead") << u"\x13 EQ \\o(\\s\\up 9(g),B)\x14R\x15\r"_s << u"R\r"_s;
    QTest::newRow("equation that is not a ruby") << u"a\x13 EQ \\f(1,2) \\o(=,/)\x15\r"_s << u"a\r"_s;
    // Only an EQ field's code yields a base; the same code under TC yields nothing.
    QTest::newRow("ruby-like code of another field") << u"\x13 TC \\o(\\s\\up 9(g),B)\x15\r"_s << u"\r"_s;
}

void BinaryWordTextTest::storyText()
{
    QFETCH(QString, story);
    QFETCH(QString, text);
    QCOMPARE(textOf(wordDocument({{story}})), text);
}

void BinaryWordTextTest::piecesAreReadInTheirOwnEncoding()
{
    // Compressed pieces are Latin-1 but for 0x82-0x9F, which Windows-1252 gives.
    const QString text =
        textOf(wordDocument({{u"\u201Cq\u201D \u00E9 "_s, true}, {u"\u0416 "_s}, {u"\u2122\r"_s, true}}));
    QCOMPARE(text, u"\u201Cq\u201D \u00E9 \u0416 \u2122\r"_s);
}

// ccpText 5 covers exactly "main\r", so the second piece is left out even though it is a separate
// piece. The second check uses one compressed piece of 15 characters cut at 10.
void BinaryWordTextTest::storyEndsAtCcpText()
{
    // What follows the main story (here a footnote's text) is another story.
    WordDocumentParts parts = wordDocumentParts({{u"main\r"_s}, {u"note\r"_s}}, {}, 5);
    QCOMPARE(textOf(wordDocument(parts)), u"main\r"_s);
    parts = wordDocumentParts({{u"main text\rnote\r"_s, true}}, {}, 10);
    QCOMPARE(textOf(wordDocument(parts)), u"main text\r"_s);
}

// The pieces hold 22 characters. When ccpText overshoots, the story is cut at the total minus the
// other stories: 22 − 12 = 10. With ccpHdd 0, all 22 characters remain.
void BinaryWordTextTest::storyEndsBeforeTheOtherStoriesWhenCcpTextIsTooLong_data()
{
    QTest::addColumn<quint32>("ccpText");
    QTest::addColumn<quint32>("ccpHdd");
    QTest::addColumn<QString>("text");
    // The main story (10 characters), the headers (12) and the last paragraph mark.
    QTest::newRow("as written") << 10u << 12u << u"main text\r"_s;
    QTest::newRow("ccpText beyond the pieces") << 40u << 12u << u"main text\r"_s;
    QTest::newRow("beyond, and no other stories") << 40u << 0u << u"main text\rheader one\r\r"_s;
}

void BinaryWordTextTest::storyEndsBeforeTheOtherStoriesWhenCcpTextIsTooLong()
{
    QFETCH(quint32, ccpText);
    QFETCH(quint32, ccpHdd);
    QFETCH(QString, text);
    WordDocumentParts parts = wordDocumentParts({{u"main text\r"_s}, {u"header one\r"_s}, {u"\r"_s}}, {}, int(ccpText));
    // wordDocumentParts takes no headers' length, so the 32-bit value is patched into the finished
    // stream.
    qToLittleEndian(ccpHdd, parts.wordDocument.data() + FibCcpHddOffset);
    QCOMPARE(textOf(wordDocument(parts)), text);
}

// Every sprm is tried on both 8-bit and UTF-16 pieces, so the formatting's positions are checked
// for both character widths.
void BinaryWordTextTest::formattingLeavesTextOut_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<quint16>("sprm");
    QTest::addColumn<quint8>("operand");
    QTest::addColumn<QString>("text");
    for (const bool compressed : {false, true}) {
        const QByteArray encoding = compressed ? " (8-bit)" : " (UTF-16)";
        QTest::addRow("hidden%s", encoding.constData()) << compressed << SprmCFVanish << quint8(1) << u"a\rd\r"_s;
        QTest::addRow("hidden off%s", encoding.constData()) << compressed << SprmCFVanish << quint8(0) << u"abc\rd\r"_s;
        QTest::addRow("deleted%s", encoding.constData()) << compressed << SprmCFRMarkDel << quint8(1) << u"a\rd\r"_s;
        QTest::addRow("bold only%s", encoding.constData()) << compressed << SprmCFBold << quint8(1) << u"abc\rd\r"_s;
    }
}

void BinaryWordTextTest::formattingLeavesTextOut()
{
    QFETCH(bool, compressed);
    QFETCH(quint16, sprm);
    QFETCH(quint8, operand);
    QFETCH(QString, text);
    // The formatting covers characters 1 and 2, "bc"; hiding or deleting them leaves "a\rd\r".
    QCOMPARE(textOf(wordDocument({{u"abc\rd\r"_s, compressed}}, {{1, 2, sprm, operand}})), text);
}

void BinaryWordTextTest::refusedOrDamaged_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("description");

    const WordDocumentParts good = wordDocumentParts({{u"text\r"_s}});
    // Patches a copy of the good stream with a little-endian value, 2 bytes when size is 2 and 4
    // otherwise, and wraps the streams in a compound file.
    const auto withFib = [&](int offset, quint32 value, int size) {
        WordDocumentParts parts = good;
        if (size == 2)
            qToLittleEndian<quint16>(static_cast<quint16>(value), parts.wordDocument.data() + offset);
        else
            qToLittleEndian<quint32>(value, parts.wordDocument.data() + offset);
        return wordDocument(parts);
    };
    QTest::newRow("encrypted") << withFib(FibFlagsOffset, 0x0300, 2)
                               << u"The document is encrypted; Glyphtally cannot read password-protected documents."_s;
    QTest::newRow("version of no Word")
        << withFib(2, 0x50, 2)
        << u"The document is damaged: its WordDocument stream does not begin with a file information block."_s;
    // A bare stream with no compound file around it, 604 bytes long.
    QTest::newRow("Word 2.0, before compound files")
        << QByteArray("\xDB\xA5\x2D\0" + QByteArray(600, '\0'))
        << u"This is a Word 1.x/2.0 document, which Glyphtally cannot read."_s;
    QTest::newRow("not a Word stream")
        << withFib(0, 0x1234, 2)
        << u"The document is damaged: its WordDocument stream does not begin with a file information block."_s;
    QTest::newRow("piece table beyond its stream")
        << withFib(FibClxOffset, 0x10000, 4) << u"The document is damaged: its piece table lies outside its stream."_s;
    // A huge length is refused as too large rather than reported as lying outside the stream.
    QTest::newRow("huge piece table length")
        << withFib(FibClxOffset + 4, 0xFFFFFFF0, 4)
        << u"The document was refused: its piece table is larger than any document needs."_s;

    WordDocumentParts outside = good;
    // In the table stream a one-byte type and a 4-byte length come first, then the piece table's
    // character positions from offset 5: two positions (8 bytes) for one piece, then 2 bytes into
    // the piece descriptor, its stream offset.
    qToLittleEndian<quint32>(0x7FFF0000, outside.table.data() + 5 + 8 + 2);
    QTest::newRow("piece outside the stream")
        << wordDocument(outside)
        << u"The document is damaged: a piece of its text lies outside the WordDocument stream."_s;

    WordDocumentParts disordered = wordDocumentParts({{u"ab"_s}, {u"cd\r"_s}});
    // The pieces' character positions 0, 2, 5 become 0, 9, 5, so the positions no longer increase.
    qToLittleEndian<quint32>(9, disordered.table.data() + 5 + 4);
    QTest::newRow("pieces out of order") << wordDocument(disordered)
                                         << u"The document is damaged: its piece table is out of order."_s;

    WordDocumentParts shortClx = good;
    shortClx.table.truncate(8);
    // With the length set to 8, the 8 bytes still there hold only the type byte, the length and 3
    // bytes of the first character position.
    qToLittleEndian<quint32>(8, shortClx.wordDocument.data() + FibClxOffset + 4);
    QTest::newRow("piece table cut short")
        << wordDocument(shortClx) << u"The document is damaged: its piece table is cut short."_s;

    WordDocumentParts noPcdt = good;
    noPcdt.table[0] = '\x07';
    QTest::newRow("piece table missing") << wordDocument(noPcdt)
                                         << u"The document is damaged: its piece table is missing."_s;

    WordDocumentParts shortFib = good;
    // 0x60 bytes end long before the piece table's fields at FibClxOffset (0x1A2).
    shortFib.wordDocument.truncate(0x60);
    QTest::newRow("file information block cut short")
        << wordDocument(shortFib) << u"The document is damaged: its file information block is cut short."_s;

    // libgsf drops a directory entry whose size cannot be right; the reason is told.
    QTest::newRow("WordDocument of impossible size")
        << withDeclaredSize(wordDocument(good), u"WordDocument"_s, 0x7FFFFFF0)
        << u"The document is damaged: its WordDocument stream declares a size larger than the whole file."_s;
    QTest::newRow("table stream of impossible size")
        << withDeclaredSize(wordDocument(good), u"1Table"_s, 0x7FFFFFF0)
        << u"The document is damaged: its 1Table stream declares a size larger than the whole file."_s;
    // A compound file with a WordDocument stream and no 1Table stream.
    QTest::newRow("table stream missing") << compoundFile({{u"WordDocument"_s, good.wordDocument}})
                                          << u"The document is damaged: its 1Table stream is missing."_s;
    WordDocumentParts longStories = wordDocumentParts({{u"text\r"_s}}, {}, 40);
    // Unlike a too-long ccpText alone, which is tolerated above, 40 + 100 characters for 5 in the
    // pieces is reported as damage.
    qToLittleEndian<quint32>(100, longStories.wordDocument.data() + FibCcpHddOffset);
    QTest::newRow("stories longer than the piece table")
        << wordDocument(longStories)
        << u"The document is damaged: its stories are longer together than its piece table."_s;
    // A compound file holding only a Workbook stream.
    QTest::newRow("compound file of something else")
        << compoundFile({{u"Workbook"_s, QByteArray(600, 'x')}})
        << u"The document was refused: it is a compound file without a Word document in it."_s;
}

void BinaryWordTextTest::refusedOrDamaged()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, description);
    QCOMPARE(failureOf(document), description);
}

// Every damaged row still gives the whole text: the formatting is dropped, "b" is shown again and
// the read does not fail.
void BinaryWordTextTest::damagedFormattingIsPassedOver_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("text");
    // "b" is hidden by the one character formatting page, which each row damages.
    const WordDocumentParts good = wordDocumentParts({{u"abc\r"_s}}, {{1, 1, SprmCFVanish, 1}});
    QTest::newRow("undamaged") << wordDocument(good) << u"ac\r"_s;

    WordDocumentParts outside = good;
    // The table stream's last 4 bytes are the index's page number; pages are 512 bytes, so page
    // 0x3FFFFF begins near 0x7FFFFE00, far past the stream.
    qToLittleEndian<quint32>(0x3FFFFF, outside.table.data() + outside.table.size() - 4);
    QTest::newRow("page outside the stream") << wordDocument(outside) << u"abc\r"_s;

    WordDocumentParts crowded = good;
    crowded.wordDocument.back() = char(0xFF); // the page's run count
    QTest::newRow("page holding more runs than it has room for") << wordDocument(crowded) << u"abc\r"_s;

    WordDocumentParts longIndex = good;
    const quint32 entries = 1000;
    // An index of n entries takes 8n + 4 bytes (n + 1 positions, then n page numbers), so the
    // length becomes 8004 over 1000 entries whose 0x01 bytes name pages the stream does not have.
    longIndex.table += QByteArray(int(entries) * 8, '\x01');
    qToLittleEndian<quint32>(entries * 8 + 4, longIndex.wordDocument.data() + FibPlcfBteChpxOffset + 4);
    QTest::newRow("index naming more pages than the stream has") << wordDocument(longIndex) << u"abc\r"_s;

    WordDocumentParts indexOutside = good;
    // The index's own offset in the table stream, moved beyond the stream's end.
    qToLittleEndian<quint32>(0x7FFFFF00, indexOutside.wordDocument.data() + FibPlcfBteChpxOffset);
    QTest::newRow("index outside the table stream") << wordDocument(indexOutside) << u"abc\r"_s;
}

void BinaryWordTextTest::damagedFormattingIsPassedOver()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, text);
    QCOMPARE(textOf(document), text);
}

void BinaryWordTextTest::styleHidesText_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("text");

    // Three paragraphs; the second one's style, or its characters' style, may hide it.
    const QList<WordPiece> pieces{{u"keep\rhide\rmore\r"_s}};
    // The index in each comment is the style's index; base is an index into this list, and -1
    // means no base.
    const QList<WordStyle> styles{
        {true, -1, {}},          // 0: Normal
        {true, 0, vanish(1)},    // 1: hidden
        {true, 1, {}},           // 2: based on the hidden one
        {true, 1, vanish(0)},    // 3: based on it, shown again
        {false, -1, vanish(1)},  // 4: a hidden character style
        {false, -1, vanish(0)},  // 5: a character style that shows
        {true, 0, vanish(0x81)}, // 6: the opposite of Normal's: hidden
    };
    // The paragraphs are characters 0-4, 5-9 and 10-14; only the middle one's style changes from
    // row to row.
    const auto document = [&](quint16 paragraphStyle, const QList<WordFormatting>& formatting = {}) {
        const WordStyling styling{styles, {{0, 5, 0}, {5, 5, paragraphStyle}, {10, 5, 0}}};
        return wordDocument(wordDocumentParts(pieces, formatting, -1, styling));
    };
    const QString all = u"keep\rhide\rmore\r"_s;
    const QString hidden = u"keep\rmore\r"_s;
    QTest::newRow("visible style") << document(0) << all;
    QTest::newRow("hidden paragraph style") << document(1) << hidden;
    QTest::newRow("hidden through istdBase") << document(2) << hidden;
    QTest::newRow("based on a hidden style, shown again") << document(3) << all;
    QTest::newRow("style toggling its base's") << document(6) << hidden;
    // The hidden character style covers characters 5-7, "hid", leaving "e\r" of the middle
    // paragraph.
    QTest::newRow("hidden character style") << document(0, {{5, 3, 0, 0, characterStyle(4)}}) << u"keep\re\rmore\r"_s;
    QTest::newRow("character style showing a hidden paragraph")
        << document(1, {{5, 5, 0, 0, characterStyle(5)}}) << all;
    QTest::newRow("direct 0x81: the opposite of the hidden style") << document(1, {{5, 5, 0, 0, vanish(0x81)}}) << all;
    QTest::newRow("direct 0x80: as the style has it") << document(1, {{5, 5, 0, 0, vanish(0x80)}}) << hidden;
    // Operand 0 on characters 5 and 6 shows "hi" inside the paragraph that its style hides.
    QTest::newRow("direct 0 shows") << document(1, {{5, 2, 0, 0, vanish(0)}}) << u"keep\rhimore\r"_s;

    // Style 1's properties are the one-byte sprm 92 and operand 1.
    const QList<WordStyle> wordSixStyles{{true, -1, {}}, {true, 0, QByteArray(1, char(WordSixCFVanish)) + '\1'}};
    QTest::newRow("Word 6.0/95 hidden paragraph style")
        << wordSixDocument({"keep\rhide\rmore\r"}, {}, {}, {wordSixStyles, {{0, 5, 0}, {5, 5, 1}, {10, 5, 0}}})
        << hidden;
    WordSixOptions fastSaved;
    fastSaved.fastSaved = true;
    // The fast-saved document stores three pieces, and only the middle paragraph's style is
    // listed.
    QTest::newRow("Word 6.0/95 hidden paragraph style, fast-saved")
        << wordSixDocument({"keep\r", "hide\r", "more\r"}, fastSaved, {}, {wordSixStyles, {{5, 5, 1}}}) << hidden;
}

void BinaryWordTextTest::styleHidesText()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, text);
    QCOMPARE(textOf(document), text);
}

// The "(" at character 3 is replaced by U+F0B0; the second check does the same inside a compressed
// piece.
void BinaryWordTextTest::symbolsAreTheCharactersTheyName()
{
    // Word keeps an inserted symbol as a "(" whose formatting names the character.
    QCOMPARE(textOf(wordDocument({{u"160(C (x)\r"_s}}, {{3, 1, 0, 0, symbol(0xF0B0)}})), u"160\uF0B0C (x)\r"_s);
    QCOMPARE(textOf(wordDocument({{u"a(b\r"_s, true}}, {{1, 1, 0, 0, symbol(0x2211)}})), u"a\u2211b\r"_s);
    // Word 6.0/95: the symbol's 8-bit code in its font.
    const QByteArray wordSixSymbol = QByteArray(1, char(74)) + "\x03" + le16(1) + "\xB0";
    QCOMPARE(textOf(wordSixDocument({"160(C\r"}, {}, {{3, 1, 0, 0, wordSixSymbol}})), u"160\uF0B0C\r"_s);
}

void BinaryWordTextTest::wordSixText_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("text");

    // The default options give language 0x0409, so 0x93 and 0x94 come out as Windows-1252 curly
    // quotes.
    QTest::newRow("Word 6.0") << wordSixDocument({"The quick \x93"
                                                  "fox\x94\r"})
                              << u"The quick \u201Cfox\u201D\r"_s;
    WordSixOptions ninetyFive;
    ninetyFive.ident = 0xA699; // an identifier of its own; the version number tells
    ninetyFive.nFib = 104;
    QTest::newRow("Word 95, unusual identifier") << wordSixDocument({"Word 95\r"}, ninetyFive) << u"Word 95\r"_s;
    WordSixOptions fastSaved;
    fastSaved.fastSaved = true;
    QTest::newRow("fast-saved") << wordSixDocument({"One ", "two ", "three\r"}, fastSaved) << u"One two three\r"_s;
    QTest::newRow("not fast-saved, in pieces") << wordSixDocument({"One ", "two\r"}) << u"One two\r"_s;
    // As in Word 97-2003 stories, each cell mark becomes "\r\a", only the field's result is kept
    // and 0x01 is dropped.
    QTest::newRow("cells, fields and marks") << wordSixDocument({"a\x07"
                                                                 "b\x07\x07\x13 PAGE \x14"
                                                                 "7\x15\x01\v\f\t\xA0\r"})
                                             << u"a\r\ab\r\a\r\a7\v\f\t\u00A0\r"_s;
    WordSixOptions russian;
    russian.lid = 0x0419;
    QTest::newRow("Russian document") << wordSixDocument({"\xCF\xF0\xE8\xE2\xE5\xF2\r"}, russian)
                                      << u"\u041F\u0440\u0438\u0432\u0435\u0442\r"_s;
    WordSixOptions greek;
    greek.lid = 0x0408;
    QTest::newRow("Greek document") << wordSixDocument({"\xE1\xE2\r"}, greek) << u"\u03B1\u03B2\r"_s;
    WordSixOptions japanese;
    japanese.lid = 0x0411;
    QTest::newRow("Japanese document, double-byte")
        << wordSixDocument({"\x8A\xBF\x8E\x9A!\r"}, japanese) << u"\u6F22\u5B57!\r"_s;
    // The fonts' character sets decide over the document's language.
    WordSixOptions cyrillicFont;
    // Characters 0 and 1 stay in font 0 (character set 0), so 0xE9 gives é; character 2 is put in
    // font 1 (set 204), and the same byte gives й.
    cyrillicFont.fontCharacterSets = {0, 204};
    QTest::newRow("Cyrillic font in an English document")
        << wordSixDocument({"\xE9 \xE9\r"}, cyrillicFont, {{2, 1, 0, 0, wordSixFont(1)}}) << u"\u00E9 \u0439\r"_s;
    QTest::newRow("hidden run") << wordSixDocument({"abc\r"}, {}, {{1, 1, WordSixCFVanish, 1}}) << u"ac\r"_s;

    // Extended characters: 16-bit units, each a character of the code page, a double-byte
    // one with its lead byte high.
    WordSixOptions wide;
    wide.extendedCharacters = true;
    // Each unit is one character of the page: 0x93 gives “ and 0xA0 gives a no-break space, as
    // single bytes would.
    QTest::newRow("extended characters") << wordSixDocument({units({'H', 'i', ' ', 0x93, 'q', 0x94, 0xE9, 0xA0, '\r'})},
                                                            wide)
                                         << u"Hi \u201Cq\u201D\u00E9\u00A0\r"_s;
    QTest::newRow("extended characters, a hidden run")
        << wordSixDocument({units({'a', 'b', 'c', '\r'})}, wide, {{1, 1, WordSixCFVanish, 1}}) << u"ac\r"_s;
    wide.lid = 0x0411;
    // 0x8ABF carries the lead byte 0x8A high and the trail byte 0xBF low, and gives one character;
    // 0xB1, a single byte, gives the halfwidth U+FF71.
    QTest::newRow("extended characters, Japanese")
        << wordSixDocument({units({0x8ABF, 0x8E9A, '!', 0xB1, '\r'})}, wide) << u"\u6F22\u5B57!\uFF71\r"_s;
    wide.fastSaved = true;
    // A double-byte character in each of two fast-saved pieces.
    QTest::newRow("extended characters, fast-saved")
        << wordSixDocument({units({0x8ABF, 'b'}), units({0x8E9A, '\r'})}, wide) << u"\u6F22b\u5B57\r"_s;
    // The one-byte sprm 65 on character 1 leaves it out as well.
    QTest::newRow("deleted run") << wordSixDocument({"abc\r"}, {}, {{1, 1, 65, 1}}) << u"ac\r"_s;
}

void BinaryWordTextTest::wordSixText()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, text);
    QCOMPARE(textOf(document), text);
}

// documentTextFromBytes takes the system's ANSI page as its second argument; here it is
// Windows-1251.
void BinaryWordTextTest::wordSixUsesTheSystemPageForAnUnknownLanguage()
{
    WordSixOptions options;
    options.lid = 0x0400; // no language
    // Language 0x0400 names no page, so the bytes are read in the given Windows-1251: 0xCF 0xF0
    // gives "Пр".
    const QByteArray document = wordSixDocument({"\xCF\xF0\r"}, options);
    QCOMPARE(glyphtally::documentTextFromBytes(document, glyphtally::AnsiCodePage(u"windows-1251"_s), {}),
             u"\u041F\u0440\r"_s);
    options.lid = 0x0409; // English names its own page
    // The same byte 0xCF under an English language gives Ï, the Windows-1252 character, whatever
    // page is passed.
    QCOMPARE(glyphtally::documentTextFromBytes(wordSixDocument({"\xCF\r"}, options),
                                               glyphtally::AnsiCodePage(u"windows-1251"_s), {}),
             u"\u00CF\r"_s);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(BinaryWordTextTest)
#include "tst_binary_word_text.moc"
