// The main story of Word 97-2003 documents built here stream by stream.
#include "WordTestDocuments.h"

#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
using namespace glyphtally::test;

namespace {
// Character property codes for the formatting rows, each paired with a one-byte operand: the
// vanish and deleted-mark codes take text out when set, and the bold code must leave it in.
constexpr quint16 SprmCFRMarkDel = 0x0800;
constexpr quint16 SprmCFVanish = 0x083C;
constexpr quint16 SprmCFBold = 0x0835;
} // namespace

// QTest runs each slot that has a _data partner once per row added there; every row builds a whole
// document in memory through the WordTestDocuments helpers and checks either the extracted text or
// the exact failure description.
class BinaryWordTextTest : public QObject
{
    Q_OBJECT

private slots:
    void storyText_data();
    void storyText();
    void piecesAreReadInTheirOwnEncoding();
    void storyEndsAtCcpText();
    void formattingLeavesTextOut_data();
    void formattingLeavesTextOut();
    void refusedOrDamaged_data();
    void refusedOrDamaged();
};

void BinaryWordTextTest::storyText_data()
{
    QTest::addColumn<QString>("story");
    QTest::addColumn<QString>("text");
    QTest::newRow("paragraphs") << u"One\rTwo\r"_s << u"One\rTwo\r"_s;
    // Each 0x07 comes out as \r followed by \a, so a, b and the two marks after b give a\r\a,
    // b\r\a and \r\a before "after".
    QTest::newRow("cell and row marks") << u"a\x07" "b\x07\x07" "after\r"_s << u"a\r\ab\r\a\r\aafter\r"_s;
    // 0x13 opens a field, 0x14 ends its code and 0x15 ends its result; only the result "7"
    // survives, and the text after 0x15 goes on as usual.
    QTest::newRow("field: result only") << u"\x13 PAGE \x14" "7\x15!\r"_s << u"7!\r"_s;
    QTest::newRow("field without separator") << u"a\x13 TC x \x15" "b\r"_s << u"ab\r"_s;
    // The DATE field sits inside the outer field's code and goes with it, while the TIME field
    // inside the outer result gives its own result, so "outer " and "inner" join.
    QTest::newRow("nested fields")
        << u"\x13IF \x13" "DATE\x14" "code\x15 \x14outer \x13TIME\x14inner\x15\x15\r"_s << u"outer inner\r"_s;
    QTest::newRow("stray field end") << u"a\x15" "b\r"_s << u"ab\r"_s;
    QTest::newRow("picture and drawing anchors dropped") << u"a\x01" "b\x08" "c\r"_s << u"abc\r"_s;
    QTest::newRow("special characters kept")
        << u"\v\f\x0E\t\u00A0\x1E\x1F\x02\r"_s << u"\v\f\x0E\t\u00A0\x1E\x1F\x02\r"_s;
    QTest::newRow("unicode") << u"\u0416\u20AC\r"_s << u"\u0416\u20AC\r"_s;
}

// The single brace entry gives a one-piece document in the default encoding, so these rows test
// the character mapping alone, apart from piece handling.
void BinaryWordTextTest::storyText()
{
    QFETCH(QString, story);
    QFETCH(QString, text);
    QCOMPARE(textOf(wordDocument({{story}})), text);
}

void BinaryWordTextTest::piecesAreReadInTheirOwnEncoding()
{
    // Compressed pieces are Latin-1 but for 0x82-0x9F, which Windows-1252 gives.
    const QString text = textOf(wordDocument({{u"\u201Cq\u201D \u00E9 "_s, true}, {u"\u0416 "_s}, {u"\u2122\r"_s, true}}));
    // The joined text shows each piece decoded by its own flag: the middle UTF-16 piece sits
    // between two 8-bit pieces with nothing lost or doubled at either boundary.
    QCOMPARE(text, u"\u201Cq\u201D \u00E9 \u0416 \u2122\r"_s);
}

void BinaryWordTextTest::storyEndsAtCcpText()
{
    // What follows the main story (here a footnote's text) is another story.
    WordDocumentParts parts = wordDocumentParts({{u"main\r"_s}, {u"note\r"_s}}, {}, 5);
    // The last argument sets where the main story ends: "main\r" is 5 characters, so the cut falls
    // exactly between the two pieces.
    QCOMPARE(textOf(wordDocument(parts)), u"main\r"_s);
    // Here the end at 10 falls inside one compressed piece, right after "main text\r", so the
    // reader must cut within a piece as well as between pieces.
    parts = wordDocumentParts({{u"main text\rnote\r"_s, true}}, {}, 10);
    QCOMPARE(textOf(wordDocument(parts)), u"main text\r"_s);
}

void BinaryWordTextTest::formattingLeavesTextOut_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<quint16>("sprm");
    QTest::addColumn<quint8>("operand");
    QTest::addColumn<QString>("text");
    // Every case runs on both piece widths, so the formatting run must be matched to characters
    // whether each takes one byte or two.
    for (const bool compressed : {false, true}) {
        const QByteArray encoding = compressed ? " (8-bit)" : " (UTF-16)";
        QTest::addRow("hidden%s", encoding.constData()) << compressed << SprmCFVanish << quint8(1) << u"a\rd\r"_s;
        // Operand 0 turns the property off, so the same run leaves "bc" in; the code alone does
        // not drop text.
        QTest::addRow("hidden off%s", encoding.constData()) << compressed << SprmCFVanish << quint8(0) << u"abc\rd\r"_s;
        QTest::addRow("deleted%s", encoding.constData()) << compressed << SprmCFRMarkDel << quint8(1) << u"a\rd\r"_s;
        // Bold is formatting that keeps its text, so only the hidden and deleted properties may
        // remove characters.
        QTest::addRow("bold only%s", encoding.constData()) << compressed << SprmCFBold << quint8(1) << u"abc\rd\r"_s;
    }
}

void BinaryWordTextTest::formattingLeavesTextOut()
{
    QFETCH(bool, compressed);
    QFETCH(quint16, sprm);
    QFETCH(quint8, operand);
    QFETCH(QString, text);
    // The run {1, 2} covers "bc" of "abc\rd\r", as the expected a\rd\r of the dropping rows shows.
    QCOMPARE(textOf(wordDocument({{u"abc\rd\r"_s, compressed}}, {{1, 2, sprm, operand}})), text);
}

void BinaryWordTextTest::refusedOrDamaged_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("description");

    // Each damaged row copies this good document and changes one thing, so the expected message
    // points at the single check that must catch it.
    const WordDocumentParts good = wordDocumentParts({{u"text\r"_s}});
    // Copies the good parts, writes value little-endian into the WordDocument stream at offset
    // (two bytes when size is 2, four otherwise) and wraps the result in a compound file again.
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
    QTest::newRow("Word 6.0/95 ident") << withFib(0, 0xA5DC, 2)
                                       << u"This is a Word 6.0/95 document, which Glyphtally cannot read."_s;
    QTest::newRow("Word 95 version number") << withFib(2, 0x68, 2)
                                            << u"This is a Word 6.0/95 document, which Glyphtally cannot read."_s;
    // These are bare bytes with no compound-file wrapper, and the expected message shows the
    // reader still names the format from them.
    QTest::newRow("Word 2.0, before compound files")
        << QByteArray("\xDB\xA5\x2D\0" + QByteArray(600, '\0'))
        << u"This is a Word 1.x/2.0 document, which Glyphtally cannot read."_s;
    QTest::newRow("not a Word stream") << withFib(0, 0x1234, 2)
                                       << u"The document is damaged: its WordDocument stream does not begin with a file information block."_s;
    QTest::newRow("piece table beyond its stream") << withFib(FibClxOffset, 0x10000, 4)
                                                   << u"The document is damaged: its piece table lies outside its stream."_s;
    // An impossible length is refused rather than called damaged: this message begins "was
    // refused", unlike the one for an offset past the stream.
    QTest::newRow("huge piece table length") << withFib(FibClxOffset + 4, 0xFFFFFFF0, 4)
                                             << u"The document was refused: its piece table is larger than any document needs."_s;

    WordDocumentParts outside = good;
    qToLittleEndian<quint32>(0x7FFF0000, outside.table.data() + 5 + 8 + 2);
    QTest::newRow("piece outside the stream")
        << wordDocument(outside) << u"The document is damaged: a piece of its text lies outside the WordDocument stream."_s;

    WordDocumentParts disordered = wordDocumentParts({{u"ab"_s}, {u"cd\r"_s}});
    qToLittleEndian<quint32>(9, disordered.table.data() + 5 + 4);
    QTest::newRow("pieces out of order")
        << wordDocument(disordered) << u"The document is damaged: its piece table is out of order."_s;

    // The table stream is cut to 8 bytes and the block's length field is set to 8 to match, so the
    // piece table lies inside its stream and the shortness check fires instead of the
    // outside-the-stream check.
    WordDocumentParts shortClx = good;
    shortClx.table.truncate(8);
    qToLittleEndian<quint32>(8, shortClx.wordDocument.data() + FibClxOffset + 4);
    QTest::newRow("piece table cut short") << wordDocument(shortClx)
                                           << u"The document is damaged: its piece table is cut short."_s;

    WordDocumentParts noPcdt = good;
    // Only the first byte of the table stream changes; the expected failure is that the piece
    // table cannot be found.
    noPcdt.table[0] = '\x07';
    QTest::newRow("piece table missing") << wordDocument(noPcdt)
                                         << u"The document is damaged: its piece table is missing."_s;

    WordDocumentParts shortFib = good;
    // Cutting the WordDocument stream to 0x60 bytes leaves its first bytes in place but not the
    // whole block.
    shortFib.wordDocument.truncate(0x60);
    QTest::newRow("file information block cut short")
        << wordDocument(shortFib) << u"The document is damaged: its file information block is cut short."_s;

    // The compound file holds only the WordDocument stream, so the failure names the missing table
    // stream.
    QTest::newRow("table stream missing")
        << compoundFile({{u"WordDocument"_s, good.wordDocument}})
        << u"The document is damaged: its 1Table stream is missing."_s;
    QTest::newRow("compound file of something else")
        << compoundFile({{u"Workbook"_s, QByteArray(600, 'x')}})
        << u"The document was refused: it is a compound file without a Word document in it."_s;

    WordDocumentParts badPages = wordDocumentParts({{u"abc\r"_s}}, {{0, 1, SprmCFVanish, 1}});
    // The last four bytes of the table stream are overwritten with a large value, and the expected
    // failure is a character formatting page outside its stream.
    qToLittleEndian<quint32>(0x3FFFFF, badPages.table.data() + badPages.table.size() - 4);
    QTest::newRow("formatting page outside the stream")
        << wordDocument(badPages) << u"The document is damaged: a character formatting page lies outside its stream."_s;
}

void BinaryWordTextTest::refusedOrDamaged()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, description);
    // Descriptions are compared whole, so any change to a message's wording must be made here too.
    QCOMPARE(failureOf(document), description);
}

QTEST_GUILESS_MAIN(BinaryWordTextTest)
#include "tst_binary_word_text.moc"
