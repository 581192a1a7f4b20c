// The main story of Office Open XML documents built here from their XML.
#include "WordTestDocuments.h"

#include "platform/AnsiCodePage.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally::test;

namespace {

// A package whose relationships name word/document.xml, holding part there.
QByteArray packageWithMainPart(const QByteArray& part)
{
    // The package relationships name word/document.xml as the officeDocument target, which is how
    // the reader finds the main part.
    const QByteArray rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";
    // Only the relationships and the main part go into the archive, so a part with bad bytes or an
    // odd encoding reaches the reader unchanged.
    return zipArchive({{u"_rels/.rels"_s, rels}, {u"word/document.xml"_s, part}});
}

// Rows of bodyText: which alternative of mc:AlternateContent is read, and which elements
// of other namespaces are passed over.
void addMarkupCompatibilityRows()
{
    // Wraps the alternatives in mc:AlternateContent inside one run and paragraph. The wps prefix
    // is declared on AlternateContent, so Requires="wps" names a namespace that resolves but that
    // the reader is expected not to understand.
    const auto row = [](const char* name, const QString& alternatives, const QString& text) {
        QTest::newRow(name) << u"<w:p><w:r><mc:AlternateContent"
                               " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"_s +
                                   alternatives + u"</mc:AlternateContent></w:r></w:p>"_s
                            << text;
    };
    const QString fallback = u"<mc:Fallback><w:t>fallback</w:t></mc:Fallback>"_s;
    // A Choice is taken only when every prefix in Requires is understood. Otherwise the Fallback
    // is read, here giving "fallback".
    row("choice requiring an unknown namespace: fallback",
        u"<mc:Choice Requires=\"wps\"><w:t>choice</w:t></mc:Choice>"_s + fallback, u"fallback\r"_s);
    row("choice requiring an understood namespace",
        u"<mc:Choice Requires=\"m\"><w:t>choice</w:t></mc:Choice>"_s + fallback, u"choice\r"_s);
    // An empty Requires lists nothing to understand, so this Choice is taken.
    row("choice requiring nothing", u"<mc:Choice Requires=\"\"><w:t>choice</w:t></mc:Choice>"_s + fallback,
        u"choice\r"_s);
    // A Requires prefix that no declaration binds is not an error: the Choice is passed over and
    // the Fallback read.
    row("choice requiring an undeclared prefix",
        u"<mc:Choice Requires=\"zz\"><w:t>choice</w:t></mc:Choice>"_s + fallback, u"fallback\r"_s);
    // With Requires="m wps", "m" alone is understood, and that is not enough, so the Fallback is
    // read.
    row("one of two required namespaces unknown",
        u"<mc:Choice Requires=\"m wps\"><w:t>choice</w:t></mc:Choice>"_s + fallback, u"fallback\r"_s);
    // The Choices are tried in order. The first needs wps and is skipped; the second, needing w,
    // is taken; the third is never read, although its m is understood too. The result is "two".
    row("the first understood choice",
        u"<mc:Choice Requires=\"wps\"><w:t>one</w:t></mc:Choice><mc:Choice Requires=\"w\"><w:t>two</w:t></mc:Choice>"
        "<mc:Choice Requires=\"m\"><w:t>three</w:t></mc:Choice>"_s +
            fallback,
        u"two\r"_s);
    // The prefix x is declared on the Choice element itself and bound to the math namespace. It
    // must resolve from there for the Choice to be taken.
    row("a prefix declared on the choice itself",
        u"<mc:Choice xmlns:x=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" Requires=\"x\">"
        "<w:t>choice</w:t></mc:Choice>"_s +
            fallback,
        u"choice\r"_s);
    // When no Choice is taken and there is no Fallback, the run gives nothing, and only the
    // paragraph mark remains.
    row("nothing understood and no fallback", u"<mc:Choice Requires=\"wps\"><w:t>choice</w:t></mc:Choice>"_s, u"\r"_s);

    const QString w14 = u"xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\""_s;
    // Builds a paragraph holding a w14:wrap element around a run "in", then a plain run "out". The
    // given attributes are added to w:p, next to the w14 declaration.
    const auto wrapped = [&](const QString& paragraphAttributes) {
        return u"<w:p "_s + w14 + paragraphAttributes +
               u"><w14:wrap><w:r><w:t>in</w:t></w:r></w14:wrap><w:r><w:t>out</w:t></w:r></w:p>"_s;
    };
    // Without mc:Ignorable, an element of a namespace the reader does not know is looked through
    // and its content read, giving "inout".
    QTest::newRow("element of an unknown namespace: content read") << wrapped({}) << u"inout\r"_s;
    QTest::newRow("element of an ignorable namespace: passed over")
        << wrapped(u" mc:Ignorable=\"w14\""_s) << u"out\r"_s;
    // mc:ProcessContent keeps the ignorable element's content. It can name the element exactly
    // (w14:wrap) or use w14:* for every element of that prefix.
    QTest::newRow("ignorable, but its content processed")
        << wrapped(u" mc:Ignorable=\"w14\" mc:ProcessContent=\"w14:wrap\""_s) << u"inout\r"_s;
    QTest::newRow("ignorable, all its elements' content processed")
        << wrapped(u" mc:Ignorable=\"w14\" mc:ProcessContent=\"w14:*\""_s) << u"inout\r"_s;
    // The first paragraph declares w14 ignorable and is empty, giving \r. The second paragraph
    // does not declare it, so its wrap content is read, giving "in\r".
    QTest::newRow("ignorable only within the element that says so")
        << u"<w:p "_s + w14 + u" mc:Ignorable=\"w14\"/><w:p "_s + w14 +
               u"><w14:wrap><w:r><w:t>in</w:t></w:r></w14:wrap></w:p>"_s
        << u"\rin\r"_s;
}

} // namespace

class DocxTextTest : public QObject
{
    Q_OBJECT

private slots:
    void bodyText_data();
    void bodyText();
    void stylesHideText_data();
    void stylesHideText();
    void mainPartFoundThroughRelationships_data();
    void mainPartFoundThroughRelationships();
    void packageWithoutMainPartIsDamaged_data();
    void packageWithoutMainPartIsDamaged();
    void encryptedPackageIsRefused();
    void partEncodings_data();
    void partEncodings();
};

void DocxTextTest::bodyText_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    const auto row = [](const char* name, const QString& body, const QString& text) {
        QTest::newRow(name) << body << text;
    };
    row("paragraphs", u"<w:p><w:r><w:t>One</w:t></w:r></w:p><w:p><w:r><w:t>Two</w:t></w:r></w:p>"_s, u"One\rTwo\r"_s);
    // A body without paragraphs still yields one paragraph mark.
    row("empty body gets its last paragraph mark", u""_s, u"\r"_s);
    row("spaces in text kept", u"<w:p><w:r><w:t xml:space=\"preserve\"> a  b </w:t></w:r></w:p>"_s, u" a  b \r"_s);
    row("tab", u"<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r></w:p>"_s, u"a\tb\r"_s);
    // A w:tab inside w:tabs in paragraph properties defines a tab stop and adds no character; only
    // a w:tab in a run gives \t.
    row("tab stops are not tabs",
        u"<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr><w:r><w:t>a</w:t></w:r></w:p>"_s,
        u"a\r"_s);
    // Plain line breaks and w:cr both give \v. Page breaks give \f, and column breaks give \x0E.
    row("line break", u"<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t></w:r></w:p>"_s, u"a\vb\r"_s);
    row("text wrapping break", u"<w:p><w:r><w:t>a</w:t><w:br w:type=\"textWrapping\"/></w:r></w:p>"_s, u"a\v\r"_s);
    row("carriage return element", u"<w:p><w:r><w:t>a</w:t><w:cr/><w:t>b</w:t></w:r></w:p>"_s, u"a\vb\r"_s);
    row("page break", u"<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>"_s, u"\f\r"_s);
    row("column break", u"<w:p><w:r><w:br w:type=\"column\"/></w:r></w:p>"_s, u"\x0E\r"_s);
    // A sectPr in paragraph properties marks a section end: that paragraph's mark becomes \f in
    // place of \r, so "a" and "b" are separated by \f only.
    row("section break ends its paragraph",
        u"<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r></w:p>"_s,
        u"a\fb\r"_s);
    row("non-breaking space", u"<w:p><w:r><w:t>a\u00A0b</w:t></w:r></w:p>"_s, u"a\u00A0b\r"_s);
    // The literal is split after \x1E because a C++ hex escape would otherwise also take the b,
    // reading \x1Eb as one character.
    row("non-breaking hyphen", u"<w:p><w:r><w:t>a</w:t><w:noBreakHyphen/><w:t>b</w:t></w:r></w:p>"_s,
        u"a\x1E"
        "b\r"_s);
    row("soft hyphen", u"<w:p><w:r><w:t>a</w:t><w:softHyphen/><w:t>b</w:t></w:r></w:p>"_s,
        u"a\x1F"
        "b\r"_s);
    // w:char is a hexadecimal code, taken as the code point of the result; F0B7 gives U+F0B7.
    row("symbol", u"<w:p><w:r><w:sym w:font=\"Symbol\" w:char=\"F0B7\"/></w:r></w:p>"_s, u"\uF0B7\r"_s);
    // Each note reference gives one \x02 where it stands, so a footnote and an endnote together
    // give two.
    row("footnote and endnote references",
        u"<w:p><w:r><w:t>a</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r>"
        "<w:r><w:endnoteReference w:id=\"2\"/></w:r></w:p>"_s,
        u"a\x02\x02\r"_s);
    // Only commentReference adds a character, \x05; the range start and end markers add nothing.
    row("comment anchor",
        u"<w:p><w:commentRangeStart w:id=\"0\"/><w:r><w:t>a</w:t></w:r><w:commentRangeEnd w:id=\"0\"/>"
        "<w:r><w:commentReference w:id=\"0\"/></w:r></w:p>"_s,
        u"a\x05\r"_s);
    // With customMarkFollows set, the reference adds no \x02. The following text, here "*", is the
    // mark.
    row("custom note mark is its own text",
        u"<w:p><w:r><w:footnoteReference w:customMarkFollows=\"1\" w:id=\"1\"/><w:t>*</w:t></w:r></w:p>"_s, u"*\r"_s);
    // Each cell ends with the mark of its last paragraph plus \a, and each row ends with an extra
    // \r\a. Row one gives a\r\a, b\rc\r\a and \r\a. Row two gives \r\a, \r\a and \r\a. The
    // paragraph after the table gives the final \r.
    row("table cells and rows",
        u"<w:tbl><w:tblPr/><w:tblGrid><w:gridCol/><w:gridCol/></w:tblGrid>"
        "<w:tr><w:trPr/><w:tc><w:tcPr/><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc>"
        "<w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr>"
        "<w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>"_s,
        u"a\r\ab\rc\r\a\r\a\r\a\r\a\r\a\r"_s);
    // The inner cell gives in\r\a and the inner row \r\a. The outer cell's own paragraph gives
    // \r\a, the outer row \r\a, and the paragraph after the table \r.
    row("nested table",
        u"<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p><w:r><w:t>in</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "<w:p/></w:tc></w:tr></w:tbl><w:p/>"_s,
        u"in\r\a\r\a\r\a\r\a\r"_s);
    // Field codes between begin and separate are dropped, and the result between separate and end
    // is kept, so " PAGE " is dropped and 7 is kept before "!".
    row("complex field gives its result",
        u"<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>!</w:t></w:r></w:p>"_s,
        u"7!\r"_s);
    // The DATE field sits in the outer field's code part, so it is dropped with its result,
    // "code-result". The TIME field sits in the outer result, so its result "inner" is kept.
    row("nested field: inner code out, results in",
        u"<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>IF </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>DATE</w:instrText>"
        "<w:fldChar w:fldCharType=\"separate\"/><w:t>code-result</w:t><w:fldChar w:fldCharType=\"end\"/></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/><w:t>outer </w:t>"
        "<w:fldChar w:fldCharType=\"begin\"/><w:instrText>TIME</w:instrText><w:fldChar w:fldCharType=\"separate\"/>"
        "<w:t>inner</w:t><w:fldChar w:fldCharType=\"end\"/><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"_s,
        u"outer inner\r"_s);
    // A field with no separate has no result, so everything from begin to end gives nothing and
    // "a" and "b" join.
    row("field without result",
        u"<w:p><w:r><w:t>a</w:t><w:fldChar w:fldCharType=\"begin\"/><w:instrText>TC x</w:instrText>"
        "<w:fldChar w:fldCharType=\"end\"/><w:t>b</w:t></w:r></w:p>"_s,
        u"ab\r"_s);
    row("simple field gives its runs",
        u"<w:p><w:fldSimple w:instr=\" AUTHOR \"><w:r><w:t>Ann</w:t></w:r></w:fldSimple></w:p>"_s, u"Ann\r"_s);
    // Inserted runs are read. Deleted runs, whose text is in w:delText, are not.
    row("insertion in, deletion out",
        u"<w:p><w:r><w:t>a</w:t></w:r><w:ins w:id=\"1\"><w:r><w:t>b</w:t></w:r></w:ins>"
        "<w:del w:id=\"2\"><w:r><w:delText>c</w:delText></w:r></w:del></w:p>"_s,
        u"ab\r"_s);
    // A w:del in the paragraph mark's run properties removes that mark, so the next paragraph
    // continues this one.
    row("deleted paragraph mark joins paragraphs",
        u"<w:p><w:pPr><w:rPr><w:del w:id=\"1\"/></w:rPr></w:pPr><w:r><w:t>a</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>b</w:t></w:r></w:p>"_s,
        u"ab\r"_s);
    // Text moved away from its old place is read only at its new place, so "x" appears once, after
    // "a".
    row("moved text counted once",
        u"<w:p><w:moveFrom><w:r><w:t>x</w:t></w:r></w:moveFrom><w:r><w:t>a</w:t></w:r>"
        "<w:moveTo><w:r><w:t>x</w:t></w:r></w:moveTo></w:p>"_s,
        u"ax\r"_s);
    // w:vanish hides a run unless its w:val is false, as on the run "!".
    row("hidden run out",
        u"<w:p><w:r><w:rPr><w:vanish/></w:rPr><w:t>secret</w:t></w:r><w:r><w:t>shown</w:t></w:r>"
        "<w:r><w:rPr><w:vanish w:val=\"false\"/></w:rPr><w:t>!</w:t></w:r></w:p>"_s,
        u"shown!\r"_s);
    // A hidden run's tab is hidden with it, not only its w:t text.
    row("hidden run's tab out", u"<w:p><w:r><w:rPr><w:vanish/></w:rPr><w:tab/></w:r></w:p>"_s, u"\r"_s);
    row("content control content in",
        u"<w:sdt><w:sdtPr><w:alias w:val=\"x\"/><w:placeholder><w:docPart w:val=\"y\"/></w:placeholder></w:sdtPr>"
        "<w:sdtContent><w:p><w:r><w:t>filled</w:t></w:r></w:p></w:sdtContent></w:sdt>"_s,
        u"filled\r"_s);
    row("hyperlink and smart tag text in",
        u"<w:p><w:hyperlink r:id=\"x\"><w:r><w:t>link</w:t></w:r></w:hyperlink>"
        "<w:smartTag w:element=\"place\"><w:r><w:t>Oslo</w:t></w:r></w:smartTag></w:p>"_s,
        u"linkOslo\r"_s);
    // Text boxes inside a DrawingML drawing are not read, and neither are those in a VML picture
    // in the next row.
    row("drawing with text box out",
        u"<w:p><w:r><w:t>a</w:t></w:r><w:r><w:drawing><wp:inline><a:graphic><a:graphicData>"
        "<w:txbxContent><w:p><w:r><w:t>boxed</w:t></w:r></w:p></w:txbxContent>"
        "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>"_s,
        u"a\r"_s);
    row("VML picture out",
        u"<w:p><w:r><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>boxed</w:t></w:r></w:p>"
        "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>"_s,
        u"\r"_s);
    row("math text in", u"<w:p><m:oMath><m:r><m:t>x=1</m:t></m:r></m:oMath></w:p>"_s, u"x=1\r"_s);
    // Ruby guide text in w:rt is left out; only the base text joins the runs around it.
    row("ruby: base text in, guide text out",
        u"<w:p><w:r><w:t>は</w:t></w:r><w:r><w:ruby><w:rubyPr><w:rubyAlign w:val=\"distributeSpace\"/>"
        "<w:hps w:val=\"10\"/><w:lid w:val=\"ja-JP\"/></w:rubyPr>"
        "<w:rt><w:r><w:rPr><w:sz w:val=\"10\"/></w:rPr><w:t>かんじ</w:t></w:r></w:rt>"
        "<w:rubyBase><w:r><w:t>漢字</w:t></w:r></w:rubyBase></w:ruby></w:r>"
        "<w:r><w:t>です</w:t></w:r></w:p>"_s,
        u"は漢字です\r"_s);
    // Runs inside the ruby base keep their own properties: the hidden "x" is left out and the "B"
    // after it is read.
    row("ruby base: a hidden base run stays out, the next run shows",
        u"<w:p><w:r><w:ruby><w:rt><w:r><w:t>g</w:t></w:r></w:rt><w:rubyBase>"
        "<w:r><w:rPr><w:vanish/></w:rPr><w:t>x</w:t></w:r><w:r><w:t>B</w:t></w:r></w:rubyBase></w:ruby></w:r></w:p>"_s,
        u"B\r"_s);
    row("ruby base holding a field result",
        u"<w:p><w:r><w:ruby><w:rt><w:r><w:t>g</w:t></w:r></w:rt><w:rubyBase>"
        "<w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>REF x</w:instrText>"
        "<w:fldChar w:fldCharType=\"separate\"/><w:t>R</w:t><w:fldChar w:fldCharType=\"end\"/></w:r>"
        "</w:rubyBase></w:ruby></w:r></w:p>"_s,
        u"R\r"_s);
    // Entity and character references are resolved, including one beyond U+FFFF. CDATA content is
    // taken as written, so its &amp; stays, and comments and processing instructions give nothing.
    row("references, CDATA, comments and instructions in text",
        u"<w:p><w:r><w:t>&lt;a&amp;b&gt; &quot;&apos; &#65;&#x4E2D;&#x1F600;</w:t>"
        "<w:t><![CDATA[<c&amp;>]]></w:t><w:t>d<!-- no -->e<?pi no?>f</w:t></w:r></w:p>"_s,
        u"<a&b> \"' A\u4E2D\U0001F600<c&amp;>def\r"_s);
    // As XML requires, each CR LF pair and each lone CR in content is read as one LF before the
    // text is taken.
    row("line ends in text read as LF", u"<w:p><w:r><w:t xml:space=\"preserve\">a\r\nb\rc</w:t></w:r></w:p>"_s,
        u"a\nb\nc\r"_s);
    // Attribute values may use single quotes, contain '>' and references, and have spaces around
    // '='; the sym and page break still give U+F0B7 and \f.
    row("attributes in single quotes, with references and a '>' inside",
        u"<w:p><w:r><w:rPr><w:rFonts w:ascii='x>y'/></w:rPr><w:sym w:font='Sym&amp;bol' w:char='F0B7'/>"
        "<w:br w:type = 'page' /></w:r></w:p>"_s,
        u"\uF0B7\f\r"_s);
    // Elements are matched by namespace, not by prefix. x is bound to the main namespace and is
    // read; the run that rebinds w to another namespace is passed over; after that run, w keeps
    // its earlier binding again, and "b" is read.
    row("namespace by a prefix of another name, declared on the way",
        u"<x:p xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><x:r><x:t>a</x:t></x:r>"
        "<w:r xmlns:w=\"urn:other\"><w:t>hidden</w:t></w:r><w:r><w:t>b</w:t></w:r></x:p>"_s,
        u"ab\r"_s);
    row("default namespace",
        u"<p xmlns=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><r><t>a</t></r></p>"_s, u"a\r"_s);
    // Whitespace between elements is not text; only w:t content counts.
    row("text outside runs' text elements ignored", u"<w:p>\n  <w:r>\n    <w:t>a</w:t>\n  </w:r>\n</w:p>"_s, u"a\r"_s);
    addMarkupCompatibilityRows();
}

void DocxTextTest::bodyText()
{
    QFETCH(QString, body);
    QFETCH(QString, text);
    QCOMPARE(textOf(docx(body)), text);
}

void DocxTextTest::stylesHideText_data()
{
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    // HidP hides through vanish, HidPChild inherits it through basedOn, and Shown turns it off
    // again. HidB, HidC and ShowC do the same for character styles. LoopA and LoopB are based on
    // each other, OnParagraph is a character style based on a paragraph style, and HidT is a table
    // style.
    const QString styles =
        u"<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault></w:docDefaults>"
        "<w:latentStyles><w:lsdException w:name=\"Normal\"/></w:latentStyles>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"HidP\"><w:basedOn "
        "w:val=\"Normal\"/><w:rPr><w:vanish/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"HidPChild\"><w:basedOn w:val=\"HidP\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Shown\"><w:basedOn w:val=\"HidP\"/>"
        "<w:rPr><w:vanish w:val=\"0\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\"/>"
        "<w:style w:type=\"character\" w:styleId=\"HidB\"><w:rPr><w:vanish/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"HidC\"><w:basedOn w:val=\"HidB\"/></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"ShowC\"><w:rPr><w:vanish w:val=\"false\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Special\"><w:rPr><w:specVanish/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"LoopA\"><w:basedOn w:val=\"LoopB\"/></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"LoopB\"><w:basedOn w:val=\"LoopA\"/></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"OnParagraph\"><w:basedOn w:val=\"HidP\"/></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"HidT\"><w:rPr><w:vanish/></w:rPr></w:style>"_s;
    const auto paragraph = [](const QString& style, const QString& runs) {
        return u"<w:p>"_s + (style.isEmpty() ? QString() : u"<w:pPr><w:pStyle w:val=\""_s + style + u"\"/></w:pPr>"_s) +
               runs + u"</w:p>"_s;
    };
    const auto run = [](const QString& properties, const QString& text) {
        return u"<w:r>"_s + (properties.isEmpty() ? QString() : u"<w:rPr>"_s + properties + u"</w:rPr>"_s) +
               u"<w:t>"_s + text + u"</w:t></w:r>"_s;
    };
    const auto characterStyle = [](const QString& id) { return u"<w:rStyle w:val=\""_s + id + u"\"/>"_s; };
    // Every row appends a plain paragraph "next" and expects "next\r" after its own text, so a
    // hidden paragraph mark shows up as text that runs into "next".
    const QString next = paragraph({}, run({}, u"next"_s));
    const auto row = [&](const char* name, const QString& body, const QString& text) {
        QTest::newRow(name) << styles << body + next << text + u"next\r"_s;
    };

    row("no style hides", paragraph({}, run({}, u"a"_s)), u"a\r"_s);
    // Style hiding covers the mark as well, so the row's own text is empty and the whole result is
    // "next\r".
    row("paragraph style hides text and mark", paragraph(u"HidP"_s, run({}, u"a"_s)), {});
    row("hidden through the style it is based on", paragraph(u"HidPChild"_s, run({}, u"a"_s)), {});
    row("based on a hidden style, shown again", paragraph(u"Shown"_s, run({}, u"a"_s)), u"a\r"_s);
    row("character style hides a run", paragraph({}, run({}, u"a"_s) + run(characterStyle(u"HidB"_s), u"b"_s)),
        u"a\r"_s);
    row("character style hidden through its base",
        paragraph({}, run(characterStyle(u"HidC"_s), u"b"_s) + run({}, u"c"_s)), u"c\r"_s);
    // ShowC shows "x", while "y" and the mark follow HidP and stay hidden, so the result is
    // "xnext\r".
    row("character style showing text of a hidden paragraph",
        paragraph(u"HidP"_s, run(characterStyle(u"ShowC"_s), u"x"_s) + run({}, u"y"_s)), u"x"_s);
    row("direct formatting showing text of a hidden paragraph",
        paragraph(u"HidP"_s, run(u"<w:vanish w:val=\"0\"/>"_s, u"x"_s)), u"x"_s);
    row("direct formatting showing text of a hidden character style",
        paragraph({}, run(characterStyle(u"HidB"_s) + u"<w:vanish w:val=\"off\"/>"_s, u"x"_s)), u"x\r"_s);
    row("direct special vanish", paragraph({}, run(u"<w:specVanish/>"_s, u"x"_s) + run({}, u"y"_s)), u"y\r"_s);
    row("special vanish of a character style", paragraph({}, run(characterStyle(u"Special"_s), u"x"_s)), u"\r"_s);
    // Only the mark is hidden here, so "a" joins the next paragraph, giving "anext\r". specVanish
    // and a hiding character style on the mark do the same in the next two rows.
    row("hidden paragraph mark joins paragraphs",
        u"<w:p><w:pPr><w:rPr><w:vanish/></w:rPr></w:pPr>"_s + run({}, u"a"_s) + u"</w:p>"_s, u"a"_s);
    row("paragraph mark of a style separator",
        u"<w:p><w:pPr><w:rPr><w:specVanish/></w:rPr></w:pPr>"_s + run({}, u"a"_s) + u"</w:p>"_s, u"a"_s);
    row("paragraph mark hidden by its character style",
        u"<w:p><w:pPr><w:rPr>"_s + characterStyle(u"HidB"_s) + u"</w:rPr></w:pPr>"_s + run({}, u"a"_s) + u"</w:p>"_s,
        u"a"_s);
    // The direct vanish off shows the mark, while the run follows HidP and stays hidden, so only
    // "\r" comes before "next".
    row("paragraph mark shown in a hidden paragraph",
        u"<w:p><w:pPr><w:pStyle w:val=\"HidP\"/><w:rPr><w:vanish w:val=\"0\"/></w:rPr></w:pPr>"_s + run({}, u"a"_s) +
            u"</w:p>"_s,
        u"\r"_s);
    // The cycle between LoopA and LoopB must end the style lookup without hiding anything.
    row("styles based on each other in a loop", paragraph({}, run(characterStyle(u"LoopA"_s), u"a"_s)), u"a\r"_s);
    row("unknown style: the default one", paragraph(u"Missing"_s, run(characterStyle(u"Missing"_s), u"a"_s)), u"a\r"_s);
    row("a base of the other kind does not count", paragraph({}, run(characterStyle(u"OnParagraph"_s), u"a"_s)),
        u"a\r"_s);
    // The table gives a\r\a for its cell and \r\a for its row. The vanish in the table style's run
    // properties is not applied.
    row("table style's run properties do not hide",
        u"<w:tbl><w:tblPr><w:tblStyle w:val=\"HidT\"/></w:tblPr><w:tr><w:tc>"_s + paragraph({}, run({}, u"a"_s)) +
            u"</w:tc></w:tr></w:tbl>"_s,
        u"a\r\a\r\a"_s);
    // The run inside the ruby base is read with its own properties, not the hidden outer run's, so
    // "b" shows while the outer run's "x" is hidden.
    row("a run inside a hidden run's guide keeps its own",
        paragraph({}, u"<w:r><w:rPr><w:vanish/></w:rPr><w:ruby><w:rubyBase>"_s + run({}, u"b"_s) +
                          u"</w:rubyBase></w:ruby><w:t>x</w:t></w:r>"_s),
        u"b\r"_s);

    // With hidden document defaults, "a" is hidden, "b" is shown by direct formatting and "c" by
    // the Shown style. The first paragraph's mark is hidden, so "b" and "c" join.
    const QString hiddenDefaults =
        u"<w:docDefaults><w:rPrDefault><w:rPr><w:vanish/></w:rPr></w:rPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Shown\"><w:rPr><w:vanish w:val=\"0\"/></w:rPr></w:style>"_s;
    QTest::newRow("document defaults hide")
        << hiddenDefaults
        << paragraph({}, run({}, u"a"_s) + run(u"<w:vanish w:val=\"0\"/>"_s, u"b"_s)) +
               paragraph(u"Shown"_s, run({}, u"c"_s))
        << u"bc\r"_s;
    // A paragraph without pStyle takes the style marked w:default, so Quiet hides "a". These two
    // rows do not append the "next" paragraph.
    const QString hiddenNormal =
        u"<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Quiet\"><w:rPr><w:vanish/></w:rPr></w:style>"_s;
    QTest::newRow("the default paragraph style hides") << hiddenNormal << paragraph({}, run({}, u"a"_s)) << u"\r"_s;
}

void DocxTextTest::stylesHideText()
{
    QFETCH(QString, styles);
    QFETCH(QString, body);
    QFETCH(QString, text);
    QCOMPARE(textOf(docx(body, styles)), text);
}

void DocxTextTest::mainPartFoundThroughRelationships_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("partName");
    QTest::newRow("absolute") << u"/doc/main.xml"_s << u"doc/main.xml"_s;
    QTest::newRow("relative with dot") << u"./doc/main.xml"_s << u"doc/main.xml"_s;
    QTest::newRow("other case") << u"WORD/Document.xml"_s << u"word/document.xml"_s;
}

void DocxTextTest::mainPartFoundThroughRelationships()
{
    QFETCH(QString, target);
    QFETCH(QString, partName);
    // The first relationship has the core-properties type and points at the decoy part, so only
    // the relationship type may pick the main part. The officeDocument type is given in its
    // purl.oclc.org form.
    const QByteArray rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="r0" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="word/decoy.xml"/>)"
        R"(<Relationship Id="r1" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument" Target=")" +
        target.toUtf8() + R"("/></Relationships>)";
    const QByteArray body = R"(<w:document xmlns:w="http://purl.oclc.org/ooxml/wordprocessingml/main">)"
                            R"(<w:body><w:p><w:r><w:t>main</w:t></w:r></w:p></w:body></w:document>)";
    const QByteArray decoy = R"(<w:document xmlns:w="http://purl.oclc.org/ooxml/wordprocessingml/main">)"
                             R"(<w:body><w:p><w:r><w:t>decoy</w:t></w:r></w:p></w:body></w:document>)";
    // The target from each row must resolve to partName: a leading / or ./ is removed and letter
    // case is ignored, as in WORD/Document.xml reaching word/document.xml.
    QCOMPARE(textOf(zipArchive({{u"_rels/.rels"_s, rels}, {partName, body}, {u"word/decoy.xml"_s, decoy}})),
             u"main\r"_s);
}

void DocxTextTest::packageWithoutMainPartIsDamaged_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QString>("description");
    const QByteArray rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";
    const QByteArray escaping =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="../../etc/passwd"/></Relationships>)";
    // The relationship names a part the archive lacks.
    QTest::newRow("relationship target missing")
        << zipArchive({{u"_rels/.rels"_s, rels}}) << u"main document part word/document.xml is missing"_s;
    // The target climbs above the package root; the reader is expected to describe this as naming
    // no main document.
    QTest::newRow("target outside the package")
        << zipArchive({{u"_rels/.rels"_s, escaping}}) << u"name no main document"_s;
    QTest::newRow("neither package kind")
        << zipArchive({{u"readme.txt"_s, "hello"}}) << u"neither an Office Open XML nor an OpenDocument"_s;
    QTest::newRow("truncated part")
        << zipArchive(
               {{u"_rels/.rels"_s, rels},
                {u"word/document.xml"_s,
                 R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p>)"}})
        << u"word/document.xml ends early"_s;
    // Builds a package whose main part is the given bytes. The expected description wraps the
    // reason in the fixed text and parentheses.
    const auto malformed = [](const char* name, const QByteArray& document, const QString& why) {
        QTest::newRow(name) << packageWithMainPart(document)
                            << u"word/document.xml is not well-formed XML ("_s + why + u')';
    };
    // The root start tag is left open, so rows can close it either as an empty element or with '>'
    // and content.
    const QByteArray root = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    const QByteArray start = root + ">";
    const QByteArray end = "</w:document>";
    malformed("malformed part", start + "<b>" + end, u"an end tag that does not match its start"_s);
    malformed("end tag without its start", start + end + "</b>", u"an end tag without its start"_s);
    malformed("undeclared prefix", start + "<x:b/>" + end, u"an undeclared namespace prefix"_s);
    malformed("undeclared entity", start + "&nbsp;" + end, u"a reference to an undeclared entity"_s);
    malformed("unfinished reference", start + "&amp" + end, u"an unfinished reference"_s);
    malformed("reference to U+0000", start + "&#0;" + end,
              u"a character reference to U+0000, which XML does not allow"_s);
    malformed("reference to a surrogate", start + "&#xD83D;" + end,
              u"a character reference to U+D83D, a surrogate, which is no character"_s);
    malformed("reference beyond Unicode", start + "&#x110000;" + end, u"a character reference beyond U+10FFFF"_s);
    malformed("reference without a number", start + "&#x;" + end, u"a character reference without a number"_s);
    malformed("reference with a letter", start + "&#1a;" + end, u"a character reference whose number is not one"_s);
    malformed("text after the root", root + "/>text", u"text outside the root element"_s);
    malformed("second root", root + "/><b/>", u"a second root element"_s);
    malformed("attribute without quotes", root + " b=c/>", u"an attribute value without quotes"_s);
    malformed("attribute without a name", root + " =\"c\"/>", u"an attribute without a value"_s);
    malformed("CDATA outside the root", "<![CDATA[x]]>" + root + "/>", u"CDATA outside the root element"_s);
    // \xC3 followed by '(' is not a valid UTF-8 sequence, because '(' cannot continue a multi-byte
    // character.
    malformed("text not in UTF-8", start + "\xC3(" + end, u"incorrectly encoded content"_s);

    // The same XML is encoded to UTF-32 below. The replace that renames the encoding changes the
    // declaration only if documentXml writes the name UTF-8 there.
    const QString utf32Xml = QString::fromUtf8(documentXml(u"<w:p/>"_s));
    QTest::newRow("UTF-32 with a byte-order mark")
        << packageWithMainPart(
               QStringEncoder(QStringConverter::Utf32LE, QStringConverter::Flag::WriteBom).encode(utf32Xml))
        << u"its part word/document.xml is written in UTF-32, an encoding Glyphtally does not read XML in"_s;
    // UTF-32 must be recognized even without a byte-order mark; the row checks only the start of
    // the description.
    QTest::newRow("UTF-32 without one") << packageWithMainPart(
                                               QStringEncoder(QStringConverter::Utf32BE).encode(utf32Xml))
                                        << u"its part word/document.xml is written in UTF-32"_s;
    QTest::newRow("encoding of no name known")
        << packageWithMainPart(QString(utf32Xml).replace(u"UTF-8"_s, u"x-klingon"_s).toUtf8())
        << u"its part word/document.xml names the encoding \"x-klingon\", which Glyphtally does not know"_s;

    // A well-formed part whose root is not a WordprocessingML document is refused, and so, in the
    // next row, is a relationships part named as the main part.
    QTest::newRow("main part of another vocabulary")
        << packageWithMainPart("<a><b/></a>")
        << u"its main document part word/document.xml is not a WordprocessingML document"_s;
    const QByteArray relsAsMain =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="_rels/.rels"/></Relationships>)";
    QTest::newRow("relationships as the main part")
        << zipArchive({{u"_rels/.rels"_s, relsAsMain}})
        << u"its main document part _rels/.rels is not a WordprocessingML document"_s;
}

void DocxTextTest::packageWithoutMainPartIsDamaged()
{
    QFETCH(QByteArray, package);
    QFETCH(QString, description);
    const QString failure = failureOf(package);
    QVERIFY2(failure.contains(description), qPrintable(failure));
}

void DocxTextTest::encryptedPackageIsRefused()
{
    // The stream names make up the encrypted package; their bytes are filler. The description is
    // compared in full, not by contains.
    const QByteArray encrypted = compoundFile(
        {{u"EncryptionInfo"_s, QByteArray(64, '\x04')}, {u"EncryptedPackage"_s, QByteArray(4096, '\x5A')}});
    QCOMPARE(failureOf(encrypted),
             u"The document is encrypted; Glyphtally cannot read password-protected documents."_s);
}

void DocxTextTest::partEncodings_data()
{
    QTest::addColumn<QByteArray>("part");
    QTest::addColumn<QString>("text");
    const QString body = u"<w:p><w:r><w:t>\u00E9\u4E2D</w:t></w:r></w:p>"_s;
    // Every row starts from this XML, which declares UTF-16. Rows either keep that declaration or
    // replace the name with the encoding they write.
    const QString xml = QString::fromUtf8(documentXml(body)).replace(u"UTF-8"_s, u"UTF-16"_s);
    // Each UTF-16 row is written with a byte-order mark.
    const auto utf16 = [&xml](QStringConverter::Encoding encoding) {
        return QByteArray(QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(xml));
    };
    // The UTF-8 byte-order mark is prepended to a part that keeps its UTF-8 declaration.
    QTest::newRow("UTF-8 with byte-order mark") << ("\xEF\xBB\xBF" + documentXml(body)) << u"\u00E9\u4E2D\r"_s;
    QTest::newRow("UTF-16LE") << utf16(QStringConverter::Utf16LE) << u"\u00E9\u4E2D\r"_s;
    QTest::newRow("UTF-16BE") << utf16(QStringConverter::Utf16BE) << u"\u00E9\u4E2D\r"_s;
    // U+4E2D has no ISO-8859-1 byte, so it becomes U+00FF first, and toLatin1 loses nothing.
    const QString latin1 = QString(xml).replace(u"UTF-16"_s, u"ISO-8859-1"_s).replace(u"\u4E2D"_s, u"\u00FF"_s);
    QTest::newRow("ISO-8859-1 as declared") << latin1.toLatin1() << u"\u00E9\u00FF\r"_s;
    // Names the encoding in the declaration, puts the given text in place of the two characters,
    // and encodes the whole part with that code page.
    const auto encoded = [&xml](const QString& encoding, const QString& text) {
        const glyphtally::AnsiCodePage page(encoding);
        return page.encode(QString(xml).replace(u"UTF-16"_s, encoding).replace(u"\u00E9\u4E2D"_s, text));
    };
    QTest::newRow("windows-1252 as declared")
        << encoded(u"windows-1252"_s, u"\u201C\u00E9\u20AC"_s) << u"\u201C\u00E9\u20AC\r"_s;
    QTest::newRow("Shift_JIS as declared")
        << encoded(u"Shift_JIS"_s, u"\u6F22\u5B57\uFF71"_s) << u"\u6F22\u5B57\uFF71\r"_s;
    // The declaration says UTF-16, but the bytes are UTF-8 with no byte-order mark, and the text
    // must still read correctly.
    QTest::newRow("UTF-16 declared, UTF-8 written") << xml.toUtf8() << u"\u00E9\u4E2D\r"_s;
}

void DocxTextTest::partEncodings()
{
    QFETCH(QByteArray, part);
    QFETCH(QString, text);
    QCOMPARE(textOf(packageWithMainPart(part)), text);
}

QTEST_GUILESS_MAIN(DocxTextTest)
#include "tst_docx_text.moc"
