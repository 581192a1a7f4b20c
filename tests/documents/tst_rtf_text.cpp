// The main story of RTF documents.
#include "WordTestDocuments.h"

#include "documents/GsfHandles.h"
#include "documents/RtfText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally::test;

class RtfTextTest : public QObject
{
    Q_OBJECT

private slots:
    void bodyText_data();
    void bodyText();
    void unknownCodePageFallsBackToTheReaders();
    void fontCharsets_data();
    void fontCharsets();
    void unknownPagesNamedOverAndOverAreLookedUpOnce();
    void closingGroupBeforeAnyOpenedEndsTheText();
};

void RtfTextTest::bodyText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, const QByteArray& body, const QString& text) {
        // Each body gets a header setting code page 1252 and default font 0, plus the document's
        // closing brace.
        QTest::newRow(name) << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0" + body + "}") << text;
    };
    row("paragraphs, last mark added", "Hello\\par World", u"Hello\rWorld\r"_s);
    // Raw CR LF in the source is dropped ("Hel\r\nlo" gives "Hello"), and the final \par supplies
    // the only closing mark.
    row("source line ends are not text; a last paragraph mark is the last", "Hel\r\nlo\\par\n", u"Hello\r"_s);
    // "\b bold": the space ends the control word. "\b0  x": one of the two spaces is consumed and
    // one is kept.
    row("control word eats one space", "\\b bold\\b0  x", u"bold x\r"_s);
    // "a\cell" gives "a\r\a", "b\par c\cell" gives "b\rc\r\a", and "\row" adds "\r\a" before
    // "after" and the closing mark.
    row("cells and rows", "\\trowd\\cellx1000\\cellx2000 a\\cell b\\par c\\cell\\row after",
        u"a\r\ab\rc\r\a\r\aafter\r"_s);
    row("nested table row end", "{\\*\\nesttableprops\\trowd\\nestrow}", u"\r\a\r"_s);
    // Word writes a nested table twice: as such, and for readers without nested tables.
    row("nested table's plain copy left out",
        "\\intbl a\\nestcell{\\*\\nesttableprops\\nestrow}"
        "{\\nonesttables\\par a\\par }\\cell\\row",
        u"a\r\a\r\a\r\a\r\a\r"_s);
    // \line gives \v, \page and \sect both give \f, and \column gives \x0E.
    row("line, page, section, column", "a\\line b\\page c\\sect d\\column e",
        u"a\vb\fc\fd\x0E"
        "e\r"_s);
    row("tab", "a\\tab b", u"a\tb\r"_s);
    row("non-breaking space and hyphens", "a\\~b\\-c\\_d",
        u"a\u00A0b\x1F"
        "c\x1E"
        "d\r"_s);
    // The footnote group is dropped whole; the \chftn outside it becomes \x02.
    row("footnote reference in, note out", "a{\\super\\chftn}{\\footnote\\pard {\\super\\chftn} note}b",
        u"a\x02"
        "b\r"_s);
    // The \chatn outside the annotation becomes \x05, and the atnid, atnauthor and annotation
    // groups add nothing.
    row("comment anchor in, comment out",
        "a{\\*\\atnid X}{\\*\\atnauthor Y}\\chatn {\\*\\annotation{\\*\\atndate 1}\\pard\\plain {\\chatn }note}b",
        u"a\x05"
        "b\r"_s);
    row("escaped characters", "\\\\ \\{ \\}", u"\\ { }\r"_s);
    row("hex bytes in the document's code page", "\\'93q\\'94 \\'e9", u"\u201Cq\u201D \u00E9\r"_s);
    row("unicode with one replacement", "\\u8364?x", u"\u20ACx\r"_s);
    // A \' hex escape counts as one replacement character.
    row("unicode with replacement hex byte", "\\uc1\\u8364\\'80x", u"\u20ACx\r"_s);
    row("unicode skip count", "\\uc2\\u1046??x", u"\u0416x\r"_s);
    row("unicode skip count from group", "{\\uc0\\u1046}x", u"\u0416x\r"_s);
    // A negative value has 65536 added: -4064 + 65536 = 61472 = U+F020.
    row("negative unicode", "\\u-4064?", u"\uF020\r"_s);
    row("named punctuation", "\\lquote\\rquote\\ldblquote\\rdblquote\\emdash\\endash\\bullet",
        u"\u2018\u2019\u201C\u201D\u2014\u2013\u2022\r"_s);
    row("tables of fonts, colours and styles skipped",
        "{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}text", u"text\r"_s);
    row("info skipped", "{\\info{\\title T}{\\author A}}text", u"text\r"_s);
    row("header and footer skipped", "{\\header head}{\\footerr foot}text", u"text\r"_s);
    row("starred destination skipped", "{\\*\\generator Writer;}{\\*\\unknown x}text", u"text\r"_s);
    row("picture skipped", "a{\\pict\\pngblip 89504e47}b", u"ab\r"_s);
    // \bin4 and its delimiting space are followed by exactly four raw bytes, "}{x}", skipped
    // unparsed. The next "}" closes the picture group, and "b" follows.
    row("binary data skipped whole", "a{\\pict\\bin4 }{x}}b", u"ab\r"_s);
    row("field result kept, instruction skipped", "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}",
        u"link\r"_s);
    row("object data skipped, result kept",
        "{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result shown}}", u"shown\r"_s);
    // {\v ...} hides only inside its group, while a bare \v hides until \v0.
    row("hidden text out", "a{\\v hidden}b\\v c\\v0 d", u"abd\r"_s);
    row("tracked deletion out", "a{\\deleted gone}{\\revised new}", u"anew\r"_s);
    row("plain ends hidden", "{\\v x\\plain y}", u"y\r"_s);
    row("list label skipped", "{\\listtext 1.\\tab}item", u"item\r"_s);
    // Once the outer group closes, the extra braces and "b" are ignored.
    row("nothing read after the document's group", "a}}}b", u"a\r"_s);
}

void RtfTextTest::bodyText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(textOf(rtf), text);
}

void RtfTextTest::unknownCodePageFallsBackToTheReaders()
{
    QCOMPARE(textOf("{\\rtf1\\ansi\\ansicpg99999 \\'e9}"), u"\u00E9\r"_s);
    QCOMPARE(textOf("{\\rtf1\\ansi\\ansicpg1251 \\'e9}"), u"\u0439\r"_s);
    // An unknown page after a known one keeps the known one.
    QCOMPARE(textOf("{\\rtf1\\ansicpg1251 \\'e9\\ansicpg4252 \\'e9\\ansicpg1252 \\'e9}"), u"\u0439\u0439\u00E9\r"_s);
}

void RtfTextTest::fontCharsets_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // Fonts as a word processor writes them: a Latin, a Cyrillic, a Greek, a Central
    // European, a Japanese, a symbol, a Mac and a Korean (Johab) font, with panose entries
    // to pass over.
    const QByteArray fonts = "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times;}"
                             "{\\f1\\fswiss\\fcharset204 Arial Cyr;}{\\f2\\fcharset161 Arial Greek;}"
                             "{\\f3\\fcharset238 Arial CE;}{\\f4\\fnil\\fcharset128 MS Mincho{\\*\\falt Mincho};}"
                             "{\\f5\\fcharset2 Symbol;}{\\f6\\fcharset77 Geneva;}{\\f7\\fcharset0\\cpg1251 Old Cyr;}"
                             "{\\f8\\fcharset161\\cpg1250 Greek named CE;}{\\f9\\fcharset130 Johab;}"
                             "{\\f10\\fcharset204\\cpg4242 Unknown page;}}";
    const auto row = [&](const char* name, const QByteArray& header, const QByteArray& body, const QString& text) {
        QTest::newRow(name) << QByteArray("{\\rtf1\\ansi" + header + fonts + body + "}") << text;
    };
    // The Greek group ends before \'e7, so that byte falls back to f1's Cyrillic page.
    row("Cyrillic, Greek and Central European switched mid-paragraph", "\\ansicpg1252\\deff0",
        "\\f0\\'e9 \\f1\\'c6\\'e8 {\\f2\\'e1\\'e2}\\'e7 \\f3\\'e8\\'9a\\f0\\'e9", u"\u00E9 Жи αβз čšé\r"_s);
    row("8-bit text bytes follow the font too", "\\ansicpg1252\\deff0", "\\f1 \xC6\xE8\\f2  \xE1", u"Жи α\r"_s);
    row("double-byte text as hex pairs, with a literal or escaped trail byte", "\\ansicpg1252\\deff0",
        "\\f4\\'93\\'fa\\'96\\'7b\\'83A\\'95\\\\\\f0 x", u"日本ア表x\r"_s);
    row("double-byte text after a Unicode character with its replacement", "\\ansicpg1252\\deff0",
        "\\f4\\uc2\\u26085\\'93\\'fa\\'96\\'7b", u"日本\r"_s);
    // Each byte maps to 0xF000 plus its value: 0xB7 gives U+F0B7 and "a" (0x61) gives U+F061,
    // while f0 leaves a plain "a".
    row("symbol font in the private use area", "\\ansicpg1252\\deff0", "\\f5\\'b7a\\f0 a", u"\uF0B7\uF061a\r"_s);
    row("Mac Roman", "\\ansicpg1252\\deff0", "\\f6\\'8e", u"é\r"_s);
    row("a font's \\cpg", "\\ansicpg1252\\deff0", "\\f7\\'c6", u"Ж\r"_s);
    // \cpg wins over \fcharset even when it comes later in the entry.
    row("a font's \\cpg before its character set", "\\ansicpg1252\\deff0", "\\f8\\'e8", u"č\r"_s);
    row("ANSI character set in the document's page", "\\ansicpg1251\\deff0", "\\f0\\'c6", u"Ж\r"_s);
    // With \deff1, bytes outside any \f use f1's Cyrillic page, while {\f0 ...} uses the 1252
    // page.
    row("default font from \\deff", "\\ansicpg1252\\deff1", "\\'c6{\\f0\\'c6}", u"ЖÆ\r"_s);
    // \plain brings back the \deff2 Greek font, so the same byte gives б and then α.
    row("\\plain goes back to the default font", "\\ansicpg1252\\deff2", "\\f1\\'e1\\plain\\'e1", u"бα\r"_s);
    row("a font missing from the table in the document's page", "\\ansicpg1252\\deff0", "\\f42\\'c6", u"Æ\r"_s);
    // Johab has no converter in ICU and is decoded here: syllables, lone jamo, a symbol, a hanja.
    row("Johab", "\\ansicpg1252\\deff0", "\\f9\\'d0\\'65\\'8b\\'69 \\'88\\'41\\'84\\'61\\'d9\\'34\\'f3\\'e9\\f0  x",
        u"한글 ㄱㅏ·中 x\r"_s);
    // cpg4242 has no converter, so the entry's fcharset204 Cyrillic page is used.
    row("a font's \\cpg without a converter: its character set's page", "\\ansicpg1252\\deff0", "\\f10\\'c6", u"Ж\r"_s);
    QTest::newRow("\\mac document") << QByteArray("{\\rtf1\\mac \\'8e\\'a5}") << u"é•\r"_s;
    QTest::newRow("\\pc document") << QByteArray("{\\rtf1\\pc \\'82\\'b0}") << u"é░\r"_s;
    QTest::newRow("font table without entry groups")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fcharset204 A;\\f1\\fcharset161 B;}\\f0\\'c6\\f1\\'e1}")
        << u"Жα\r"_s;
}

void RtfTextTest::fontCharsets()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(textOf(rtf), text);
}

// There are 50,000 rounds, each naming two unknown document pages and switching to fonts whose
// \cpg pages are unknown. The text must still come out as "ab" per round.
void RtfTextTest::unknownPagesNamedOverAndOverAreLookedUpOnce()
{
    // Guards against a hang only: a lookup at every mention took seconds per megabyte.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f1\\cpg4242 A;}{\\f2\\cpg99999999 B;}}";
    for (int i = 0; i < 50'000; ++i)
        rtf += "\\ansicpg7777\\f1 a\\ansicpg-3\\f2 b";
    rtf += "}";
    QCOMPARE(textOf(rtf), QString(u"ab"_s.repeated(50'000) + u"\r"_s));
}

void RtfTextTest::closingGroupBeforeAnyOpenedEndsTheText()
{
    // The RTF reader itself may be handed text that does not open with a group.
    glyphtally::ensureGsfInitialised();
    // The text does not open with a group: "a" is read, the stray "}" ends the text, and "{b}" is
    // never read.
    const QByteArray rtf = "a}{b}";
    // Passing false tells gsf_input_memory_new not to free the buffer, so rtf must outlive input,
    // which it does within this scope.
    glyphtally::InputHandle input(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(rtf.constData()), rtf.size(), false));
    QCOMPARE(glyphtally::rtfDocumentText(input.get(), glyphtally::AnsiCodePage(), {}), u"a\r"_s);
}

QTEST_GUILESS_MAIN(RtfTextTest)
#include "tst_rtf_text.moc"
