// The main story of Office Open XML documents built here from their XML.
#include "WordTestDocuments.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally::test;

namespace {

// A package whose relationships name word/document.xml, holding part there.
QByteArray packageWithMainPart(const QByteArray& part)
{
    const QByteArray rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";
    return zipArchive({{u"_rels/.rels"_s, rels}, {u"word/document.xml"_s, part}});
}

} // namespace

class DocxTextTest : public QObject
{
    Q_OBJECT

private slots:
    void bodyText_data();
    void bodyText();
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
    row("empty body gets its last paragraph mark", u""_s, u"\r"_s);
    row("spaces in text kept", u"<w:p><w:r><w:t xml:space=\"preserve\"> a  b </w:t></w:r></w:p>"_s, u" a  b \r"_s);
    row("tab", u"<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r></w:p>"_s, u"a\tb\r"_s);
    row("tab stops are not tabs",
        u"<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr><w:r><w:t>a</w:t></w:r></w:p>"_s,
        u"a\r"_s);
    row("line break", u"<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t></w:r></w:p>"_s, u"a\vb\r"_s);
    row("text wrapping break", u"<w:p><w:r><w:t>a</w:t><w:br w:type=\"textWrapping\"/></w:r></w:p>"_s, u"a\v\r"_s);
    row("carriage return element", u"<w:p><w:r><w:t>a</w:t><w:cr/><w:t>b</w:t></w:r></w:p>"_s, u"a\vb\r"_s);
    row("page break", u"<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>"_s, u"\f\r"_s);
    row("column break", u"<w:p><w:r><w:br w:type=\"column\"/></w:r></w:p>"_s, u"\x0E\r"_s);
    row("section break ends its paragraph",
        u"<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r></w:p>"_s,
        u"a\fb\r"_s);
    row("non-breaking space", u"<w:p><w:r><w:t>a\u00A0b</w:t></w:r></w:p>"_s, u"a\u00A0b\r"_s);
    row("non-breaking hyphen", u"<w:p><w:r><w:t>a</w:t><w:noBreakHyphen/><w:t>b</w:t></w:r></w:p>"_s,
        u"a\x1E"
        "b\r"_s);
    row("soft hyphen", u"<w:p><w:r><w:t>a</w:t><w:softHyphen/><w:t>b</w:t></w:r></w:p>"_s,
        u"a\x1F"
        "b\r"_s);
    row("symbol", u"<w:p><w:r><w:sym w:font=\"Symbol\" w:char=\"F0B7\"/></w:r></w:p>"_s, u"\uF0B7\r"_s);
    row("footnote and endnote references",
        u"<w:p><w:r><w:t>a</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r>"
        "<w:r><w:endnoteReference w:id=\"2\"/></w:r></w:p>"_s,
        u"a\x02\x02\r"_s);
    row("comment anchor",
        u"<w:p><w:commentRangeStart w:id=\"0\"/><w:r><w:t>a</w:t></w:r><w:commentRangeEnd w:id=\"0\"/>"
        "<w:r><w:commentReference w:id=\"0\"/></w:r></w:p>"_s,
        u"a\x05\r"_s);
    row("custom note mark is its own text",
        u"<w:p><w:r><w:footnoteReference w:customMarkFollows=\"1\" w:id=\"1\"/><w:t>*</w:t></w:r></w:p>"_s, u"*\r"_s);
    row("table cells and rows",
        u"<w:tbl><w:tblPr/><w:tblGrid><w:gridCol/><w:gridCol/></w:tblGrid>"
        "<w:tr><w:trPr/><w:tc><w:tcPr/><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc>"
        "<w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr>"
        "<w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>"_s,
        u"a\r\ab\rc\r\a\r\a\r\a\r\a\r\a\r"_s);
    row("nested table",
        u"<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p><w:r><w:t>in</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "<w:p/></w:tc></w:tr></w:tbl><w:p/>"_s,
        u"in\r\a\r\a\r\a\r\a\r"_s);
    row("complex field gives its result",
        u"<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>!</w:t></w:r></w:p>"_s,
        u"7!\r"_s);
    row("nested field: inner code out, results in",
        u"<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>IF </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>DATE</w:instrText>"
        "<w:fldChar w:fldCharType=\"separate\"/><w:t>code-result</w:t><w:fldChar w:fldCharType=\"end\"/></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/><w:t>outer </w:t>"
        "<w:fldChar w:fldCharType=\"begin\"/><w:instrText>TIME</w:instrText><w:fldChar w:fldCharType=\"separate\"/>"
        "<w:t>inner</w:t><w:fldChar w:fldCharType=\"end\"/><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"_s,
        u"outer inner\r"_s);
    row("field without result",
        u"<w:p><w:r><w:t>a</w:t><w:fldChar w:fldCharType=\"begin\"/><w:instrText>TC x</w:instrText>"
        "<w:fldChar w:fldCharType=\"end\"/><w:t>b</w:t></w:r></w:p>"_s,
        u"ab\r"_s);
    row("simple field gives its runs",
        u"<w:p><w:fldSimple w:instr=\" AUTHOR \"><w:r><w:t>Ann</w:t></w:r></w:fldSimple></w:p>"_s, u"Ann\r"_s);
    row("insertion in, deletion out",
        u"<w:p><w:r><w:t>a</w:t></w:r><w:ins w:id=\"1\"><w:r><w:t>b</w:t></w:r></w:ins>"
        "<w:del w:id=\"2\"><w:r><w:delText>c</w:delText></w:r></w:del></w:p>"_s,
        u"ab\r"_s);
    row("deleted paragraph mark joins paragraphs",
        u"<w:p><w:pPr><w:rPr><w:del w:id=\"1\"/></w:rPr></w:pPr><w:r><w:t>a</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>b</w:t></w:r></w:p>"_s,
        u"ab\r"_s);
    row("moved text counted once",
        u"<w:p><w:moveFrom><w:r><w:t>x</w:t></w:r></w:moveFrom><w:r><w:t>a</w:t></w:r>"
        "<w:moveTo><w:r><w:t>x</w:t></w:r></w:moveTo></w:p>"_s,
        u"ax\r"_s);
    row("hidden run out",
        u"<w:p><w:r><w:rPr><w:vanish/></w:rPr><w:t>secret</w:t></w:r><w:r><w:t>shown</w:t></w:r>"
        "<w:r><w:rPr><w:vanish w:val=\"false\"/></w:rPr><w:t>!</w:t></w:r></w:p>"_s,
        u"shown!\r"_s);
    row("hidden run's tab out", u"<w:p><w:r><w:rPr><w:vanish/></w:rPr><w:tab/></w:r></w:p>"_s, u"\r"_s);
    row("content control content in",
        u"<w:sdt><w:sdtPr><w:alias w:val=\"x\"/><w:placeholder><w:docPart w:val=\"y\"/></w:placeholder></w:sdtPr>"
        "<w:sdtContent><w:p><w:r><w:t>filled</w:t></w:r></w:p></w:sdtContent></w:sdt>"_s,
        u"filled\r"_s);
    row("hyperlink and smart tag text in",
        u"<w:p><w:hyperlink r:id=\"x\"><w:r><w:t>link</w:t></w:r></w:hyperlink>"
        "<w:smartTag w:element=\"place\"><w:r><w:t>Oslo</w:t></w:r></w:smartTag></w:p>"_s,
        u"linkOslo\r"_s);
    row("drawing with text box out",
        u"<w:p><w:r><w:t>a</w:t></w:r><w:r><w:drawing><wp:inline><a:graphic><a:graphicData>"
        "<w:txbxContent><w:p><w:r><w:t>boxed</w:t></w:r></w:p></w:txbxContent>"
        "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>"_s,
        u"a\r"_s);
    row("VML picture out",
        u"<w:p><w:r><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>boxed</w:t></w:r></w:p>"
        "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>"_s,
        u"\r"_s);
    row("alternate content read once",
        u"<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:t>choice</w:t></mc:Choice>"
        "<mc:Fallback><w:t>fallback</w:t></mc:Fallback></mc:AlternateContent></w:r></w:p>"_s,
        u"choice\r"_s);
    row("math text in", u"<w:p><m:oMath><m:r><m:t>x=1</m:t></m:r></m:oMath></w:p>"_s, u"x=1\r"_s);
    row("ruby: base text in, guide text out",
        u"<w:p><w:r><w:t>は</w:t></w:r><w:r><w:ruby><w:rubyPr><w:rubyAlign w:val=\"distributeSpace\"/>"
        "<w:hps w:val=\"10\"/><w:lid w:val=\"ja-JP\"/></w:rubyPr>"
        "<w:rt><w:r><w:rPr><w:sz w:val=\"10\"/></w:rPr><w:t>かんじ</w:t></w:r></w:rt>"
        "<w:rubyBase><w:r><w:t>漢字</w:t></w:r></w:rubyBase></w:ruby></w:r>"
        "<w:r><w:t>です</w:t></w:r></w:p>"_s,
        u"は漢字です\r"_s);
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
    row("references, CDATA, comments and instructions in text",
        u"<w:p><w:r><w:t>&lt;a&amp;b&gt; &quot;&apos; &#65;&#x4E2D;&#x1F600;</w:t>"
        "<w:t><![CDATA[<c&amp;>]]></w:t><w:t>d<!-- no -->e<?pi no?>f</w:t></w:r></w:p>"_s,
        u"<a&b> \"' A\u4E2D\U0001F600<c&amp;>def\r"_s);
    row("line ends in text read as LF", u"<w:p><w:r><w:t xml:space=\"preserve\">a\r\nb\rc</w:t></w:r></w:p>"_s,
        u"a\nb\nc\r"_s);
    row("attributes in single quotes, with references and a '>' inside",
        u"<w:p><w:r><w:rPr><w:rFonts w:ascii='x>y'/></w:rPr><w:sym w:font='Sym&amp;bol' w:char='F0B7'/>"
        "<w:br w:type = 'page' /></w:r></w:p>"_s,
        u"\uF0B7\f\r"_s);
    row("namespace by a prefix of another name, declared on the way",
        u"<x:p xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><x:r><x:t>a</x:t></x:r>"
        "<w:r xmlns:w=\"urn:other\"><w:t>hidden</w:t></w:r><w:r><w:t>b</w:t></w:r></x:p>"_s,
        u"ab\r"_s);
    row("default namespace",
        u"<p xmlns=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><r><t>a</t></r></p>"_s, u"a\r"_s);
    row("text outside runs' text elements ignored", u"<w:p>\n  <w:r>\n    <w:t>a</w:t>\n  </w:r>\n</w:p>"_s, u"a\r"_s);
}

void DocxTextTest::bodyText()
{
    QFETCH(QString, body);
    QFETCH(QString, text);
    QCOMPARE(textOf(docx(body)), text);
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
    const QByteArray rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="r0" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="word/decoy.xml"/>)"
        R"(<Relationship Id="r1" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument" Target=")" +
        target.toUtf8() + R"("/></Relationships>)";
    const QByteArray body = R"(<w:document xmlns:w="http://purl.oclc.org/ooxml/wordprocessingml/main">)"
                            R"(<w:body><w:p><w:r><w:t>main</w:t></w:r></w:p></w:body></w:document>)";
    const QByteArray decoy = R"(<w:document xmlns:w="http://purl.oclc.org/ooxml/wordprocessingml/main">)"
                             R"(<w:body><w:p><w:r><w:t>decoy</w:t></w:r></w:p></w:body></w:document>)";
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
    QTest::newRow("relationship target missing")
        << zipArchive({{u"_rels/.rels"_s, rels}}) << u"main document part word/document.xml is missing"_s;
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
    const auto malformed = [](const char* name, const QByteArray& document) {
        QTest::newRow(name) << packageWithMainPart(document) << u"word/document.xml is not well-formed XML"_s;
    };
    malformed("malformed part", "<a><b></a>");
    malformed("end tag without its start", "<a></a></b>");
    malformed("undeclared prefix", "<a><x:b/></a>");
    malformed("undeclared entity", "<a>&nbsp;</a>");
    malformed("unfinished reference", "<a>&amp</a>");
    malformed("reference to no character", "<a>&#0;</a>");
    malformed("text after the root", "<a/>text");
    malformed("second root", "<a/><b/>");
    malformed("attribute without quotes", "<a b=c/>");
    malformed("attribute without a name", "<a =\"c\"/>");
    malformed("CDATA outside the root", "<![CDATA[x]]><a/>");
    malformed("text not in UTF-8", "<a>\xC3(</a>");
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
    const QString xml = QString::fromUtf8(documentXml(body)).replace(u"UTF-8"_s, u"UTF-16"_s);
    const auto utf16 = [&xml](QStringConverter::Encoding encoding) {
        return QByteArray(QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(xml));
    };
    QTest::newRow("UTF-8 with byte-order mark") << ("\xEF\xBB\xBF" + documentXml(body)) << u"\u00E9\u4E2D\r"_s;
    QTest::newRow("UTF-16LE") << utf16(QStringConverter::Utf16LE) << u"\u00E9\u4E2D\r"_s;
    QTest::newRow("UTF-16BE") << utf16(QStringConverter::Utf16BE) << u"\u00E9\u4E2D\r"_s;
    const QString latin1 = QString(xml).replace(u"UTF-16"_s, u"ISO-8859-1"_s).replace(u"\u4E2D"_s, u"\u00FF"_s);
    QTest::newRow("ISO-8859-1 as declared") << latin1.toLatin1() << u"\u00E9\u00FF\r"_s;
}

void DocxTextTest::partEncodings()
{
    QFETCH(QByteArray, part);
    QFETCH(QString, text);
    QCOMPARE(textOf(packageWithMainPart(part)), text);
}

QTEST_GUILESS_MAIN(DocxTextTest)
#include "tst_docx_text.moc"
