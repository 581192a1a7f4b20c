// The main story of OpenDocument text documents built here from their XML.
#include "WordTestDocuments.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally::test;

class OdtTextTest : public QObject
{
    Q_OBJECT

private slots:
    void bodyText_data();
    void bodyText();
    void otherOpenDocumentKindIsRefused();
};

void OdtTextTest::bodyText_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, const QString& body, const QString& text) {
        QTest::newRow(name) << body << text;
    };
    row("paragraph and heading", u"<text:h text:outline-level=\"1\">Title</text:h><text:p>Body</text:p>"_s,
        u"Title\rBody\r"_s);
    row("white space collapses", u"<text:p>  a \n\t b  </text:p>"_s, u"a b\r"_s);
    row("white space collapses across spans", u"<text:p>a <text:span> b</text:span></text:p>"_s, u"a b\r"_s);
    row("spaces element", u"<text:p>a<text:s text:c=\"3\"/>b<text:s/>c</text:p>"_s, u"a   b c\r"_s);
    row("absurd space count is bounded", u"<text:p><text:s text:c=\"99999999999\"/></text:p>"_s,
        QString(1 << 16, u' ') + u"\r"_s);
    row("tab", u"<text:p>a<text:tab/>b</text:p>"_s, u"a\tb\r"_s);
    row("line break", u"<text:p>a<text:line-break/>b</text:p>"_s, u"a\vb\r"_s);
    row("non-breaking space and hyphens in text", u"<text:p>a\u00A0b\u2011c\u00ADd</text:p>"_s,
        u"a\u00A0b\u2011c\u00ADd\r"_s);
    row("note: reference mark in, body out",
        u"<text:p>a<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
        "<text:note-body><text:p>note</text:p></text:note-body></text:note>b</text:p>"_s,
        u"a\x02"
        "b\r"_s);
    row("annotation out", u"<text:p>a<office:annotation><text:p>comment</text:p></office:annotation>b</text:p>"_s,
        u"ab\r"_s);
    row("frame out",
        u"<text:p>a<draw:frame><draw:text-box><text:p>boxed</text:p></draw:text-box></draw:frame></text:p>"_s,
        u"a\r"_s);
    row("tracked deletion out, insertion in",
        u"<text:tracked-changes><text:changed-region text:id=\"c1\"><text:deletion><text:p>gone</text:p>"
        "</text:deletion></text:changed-region></text:tracked-changes>"
        "<text:p>a<text:change text:change-id=\"c1\"/><text:change-start text:change-id=\"c2\"/>b"
        "<text:change-end text:change-id=\"c2\"/></text:p>"_s,
        u"ab\r"_s);
    row("table cells and rows",
        u"<table:table><table:table-column table:number-columns-repeated=\"2\"/>"
        "<table:table-row><table:table-cell><text:p>a</text:p></table:table-cell>"
        "<table:table-cell><text:p>b</text:p><text:p>c</text:p></table:table-cell></table:table-row>"
        "</table:table><text:p/>"_s,
        u"a\r\ab\rc\r\a\r\a\r"_s);
    row("covered cell merged away",
        u"<table:table><table:table-row><table:table-cell table:number-columns-spanned=\"2\"><text:p>a</text:p>"
        "</table:table-cell><table:covered-table-cell/></table:table-row></table:table>"_s,
        u"a\r\a\r\a\r"_s);
    row("lists and sections read",
        u"<text:section><text:list><text:list-item><text:p>item</text:p>"
        "</text:list-item></text:list></text:section>"_s,
        u"item\r"_s);
    row("field shows its value", u"<text:p>Page <text:page-number>3</text:page-number></text:p>"_s, u"Page 3\r"_s);
    row("ruby: base text in, ruby text out",
        u"<text:p>は<text:ruby text:style-name=\"Ru1\"><text:ruby-base>漢字</text:ruby-base>"
        "<text:ruby-text>かんじ</text:ruby-text></text:ruby>です</text:p>"_s,
        u"は漢字です\r"_s);
    row("ruby base with spans and spaces",
        u"<text:p>a <text:ruby><text:ruby-base><text:span>b</text:span> c</text:ruby-base>"
        "<text:ruby-text>x y</text:ruby-text></text:ruby> d</text:p>"_s,
        u"a b c d\r"_s);
    row("declarations out",
        u"<text:sequence-decls><text:sequence-decl text:name=\"x\"/></text:sequence-decls>"
        "<text:p>a</text:p>"_s,
        u"a\r"_s);
}

void OdtTextTest::bodyText()
{
    QFETCH(QString, body);
    QFETCH(QString, text);
    QCOMPARE(textOf(odt(body)), text);
}

void OdtTextTest::otherOpenDocumentKindIsRefused()
{
    const QByteArray spreadsheet =
        zipArchive({{u"mimetype"_s, "application/vnd.oasis.opendocument.spreadsheet"}, {u"content.xml"_s, "<x/>"}});
    QVERIFY(failureOf(spreadsheet).contains(u"not a text document"_s));
}

QTEST_GUILESS_MAIN(OdtTextTest)
#include "tst_odt_text.moc"
