// The main story of OpenDocument text documents built here from their XML.
#include "WordTestDocuments.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally::test;

// Each slot builds an OpenDocument text package around a body fragment with odt() and compares
// textOf()'s result with the expected text. In that text, \r ends a paragraph, \a closes a table
// cell or row, \v is a line break and \x02 marks a note.
class OdtTextTest : public QObject
{
    Q_OBJECT

private slots:
    void bodyText_data();
    void bodyText();
    void hiddenTextIsLeftOut_data();
    void hiddenTextIsLeftOut();
    void encryptedPackageIsRefused_data();
    void encryptedPackageIsRefused();
    void otherOpenDocumentKindIsRefused();
};

namespace {

// Builds one named style element. The parent attribute appears only when parent is non-empty. A
// text-properties child appears only when display is non-empty, and it also sets bold weight. For
// example, style("Hide", "text", {}, "none") gives <style:style style:name="Hide"
// style:family="text"><style:text-properties fo:font-weight="bold"
// text:display="none"/></style:style>.
QString style(const QString& name, const QString& family, const QString& parent, const QString& display)
{
    return u"<style:style style:name=\""_s + name + u"\" style:family=\""_s + family + u'"' +
           (parent.isEmpty() ? QString() : u" style:parent-style-name=\""_s + parent + u'"') + u'>' +
           (display.isEmpty()
                ? QString()
                : u"<style:text-properties fo:font-weight=\"bold\" text:display=\""_s + display + u"\"/>"_s) +
           u"</style:style>"_s;
}

// Content is inserted as raw markup, so spans, tabs or notes can be nested inside.
QString paragraph(const QString& styleName, const QString& content)
{
    return u"<text:p text:style-name=\""_s + styleName + u"\">"_s + content + u"</text:p>"_s;
}

QString span(const QString& styleName, const QString& content)
{
    return u"<text:span text:style-name=\""_s + styleName + u"\">"_s + content + u"</text:span>"_s;
}

} // namespace

void OdtTextTest::bodyText_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, const QString& body, const QString& text) {
        QTest::newRow(name) << body << text;
    };
    // A heading ends with a paragraph mark just as a paragraph does.
    row("paragraph and heading", u"<text:h text:outline-level=\"1\">Title</text:h><text:p>Body</text:p>"_s,
        u"Title\rBody\r"_s);
    // Leading and trailing white space is dropped, and the inner run of space, newline, tab and
    // space becomes one space: "  a \n\t b  " gives "a b".
    row("white space collapses", u"<text:p>  a \n\t b  </text:p>"_s, u"a b\r"_s);
    // The space ending "a " and the one starting " b" sit on either side of a span boundary, yet
    // only one survives.
    row("white space collapses across spans", u"<text:p>a <text:span> b</text:span></text:p>"_s, u"a b\r"_s);
    // A text:s element writes text:c spaces, or one space without the attribute; these spaces are
    // not collapsed.
    row("spaces element", u"<text:p>a<text:s text:c=\"3\"/>b<text:s/>c</text:p>"_s, u"a   b c\r"_s);
    // The count does not fit in 32 bits; the expected output caps it at 1 << 16 = 65536 spaces.
    row("absurd space count is bounded", u"<text:p><text:s text:c=\"99999999999\"/></text:p>"_s,
        QString(1 << 16, u' ') + u"\r"_s);
    row("tab", u"<text:p>a<text:tab/>b</text:p>"_s, u"a\tb\r"_s);
    row("line break", u"<text:p>a<text:line-break/>b</text:p>"_s, u"a\vb\r"_s);
    // These characters pass through as they stand, with no mapping.
    row("non-breaking space and hyphens in text", u"<text:p>a\u00A0b\u2011c\u00ADd</text:p>"_s,
        u"a\u00A0b\u2011c\u00ADd\r"_s);
    // The whole note, citation and body alike, becomes one \x02 mark.
    row("note: reference mark in, body out",
        u"<text:p>a<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
        "<text:note-body><text:p>note</text:p></text:note-body></text:note>b</text:p>"_s,
        u"a\x02"
        "b\r"_s);
    // An annotation leaves no mark at all.
    row("annotation out", u"<text:p>a<office:annotation><text:p>comment</text:p></office:annotation>b</text:p>"_s,
        u"ab\r"_s);
    // Text inside a frame's text box never reaches the output.
    row("frame out",
        u"<text:p>a<draw:frame><draw:text-box><text:p>boxed</text:p></draw:text-box></draw:frame></text:p>"_s,
        u"a\r"_s);
    // The text:change for c1 points at a deletion region, so it adds nothing, while text between
    // change-start and change-end for c2 stays.
    row("tracked deletion out, insertion in",
        u"<text:tracked-changes><text:changed-region text:id=\"c1\"><text:deletion><text:p>gone</text:p>"
        "</text:deletion></text:changed-region></text:tracked-changes>"
        "<text:p>a<text:change text:change-id=\"c1\"/><text:change-start text:change-id=\"c2\"/>b"
        "<text:change-end text:change-id=\"c2\"/></text:p>"_s,
        u"ab\r"_s);
    // The repeated column declaration adds no text. Each cell's last paragraph closes with \r\a
    // and the row with another \r\a: "a\r\a" + "b\rc\r\a" + "\r\a" + "\r" from the trailing empty
    // paragraph.
    row("table cells and rows",
        u"<table:table><table:table-column table:number-columns-repeated=\"2\"/>"
        "<table:table-row><table:table-cell><text:p>a</text:p></table:table-cell>"
        "<table:table-cell><text:p>b</text:p><text:p>c</text:p></table:table-cell></table:table-row>"
        "</table:table><text:p/>"_s,
        u"a\r\ab\rc\r\a\r\a\r"_s);
    // The covered cell adds nothing. The expected text still ends with \r after the row end,
    // though no paragraph follows the table.
    row("covered cell merged away",
        u"<table:table><table:table-row><table:table-cell table:number-columns-spanned=\"2\"><text:p>a</text:p>"
        "</table:table-cell><table:covered-table-cell/></table:table-row></table:table>"_s,
        u"a\r\a\r\a\r"_s);
    // Section, list and list-item wrappers add no characters of their own.
    row("lists and sections read",
        u"<text:section><text:list><text:list-item><text:p>item</text:p>"
        "</text:list-item></text:list></text:section>"_s,
        u"item\r"_s);
    row("field shows its value", u"<text:p>Page <text:page-number>3</text:page-number></text:p>"_s, u"Page 3\r"_s);
    // Ruby base text is kept and the reading above it is dropped.
    row("ruby: base text in, ruby text out",
        u"<text:p>は<text:ruby text:style-name=\"Ru1\"><text:ruby-base>漢字</text:ruby-base>"
        "<text:ruby-text>かんじ</text:ruby-text></text:ruby>です</text:p>"_s,
        u"は漢字です\r"_s);
    // Collapsing works across the ruby base and its span: "a " + "b" + " c" + " d" gives "a b c
    // d".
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

// The row lambda appends a visible "next" paragraph to every body and "next\r" to every expected
// text. An empty expected text therefore means the body adds nothing, not even a mark, and the
// trailing paragraph shows that hiding does not spill past the body.
void OdtTextTest::hiddenTextIsLeftOut_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, const QString& body, const QString& text) {
        QTest::newRow(name) << body + u"<text:p>next</text:p>"_s << text + u"next\r"_s;
    };
    // A hidden paragraph style drops the paragraph's mark as well as its text.
    row("paragraph style hides text and mark", paragraph(u"Hidden"_s, u"a"_s), {});
    row("hidden through the named styles it is based on", paragraph(u"HiddenChild"_s, u"a"_s), {});
    // P1 (automatic) is based on HiddenChild, which is based on Hidden, so the display value is
    // found two levels up.
    row("automatic style based on a hidden one", paragraph(u"P1"_s, u"a"_s), {});
    // P2's own text:display="true" overrides the none it would inherit from Hidden.
    row("automatic style showing again", paragraph(u"P2"_s, u"a"_s), u"a\r"_s);
    // The spaces around the hidden span collapse to one: "a " + " c" gives "a c".
    row("text style hides a span", paragraph(u"Standard"_s, u"a "_s + span(u"Hide"_s, u"b"_s) + u" c"_s), u"a c\r"_s);
    // T1 is based on HideChild, which is based on Hide.
    row("text style hidden through its base", paragraph(u"Standard"_s, span(u"T1"_s, u"b"_s) + u"c"_s), u"c\r"_s);
    // Only the span with the Show style survives: "x" stays, while "y" and the paragraph mark stay
    // hidden, hence no \r.
    row("span showing text of a hidden paragraph", paragraph(u"Hidden"_s, span(u"Show"_s, u"x"_s) + u"y"_s), u"x"_s);
    // The paragraph itself is shown, so its mark stays and only the inner Show span's "b" comes
    // through.
    row("inner span showing text of a hidden one",
        paragraph(u"Standard"_s, span(u"Hide"_s, u"a"_s + span(u"Show"_s, u"b"_s) + u"c"_s)), u"b\r"_s);
    // Inside a hidden span, spaces, the tab, the text:s element and the note mark all go.
    row("hidden span's spaces, tabs and note marks out",
        paragraph(u"Standard"_s,
                  u"a"_s + span(u"Hide"_s, u" <text:tab/><text:s/><text:note><text:note-body/></text:note>"_s) +
                      u"b"_s),
        u"ab\r"_s);
    // A hidden section wins over paragraph and span styles that say shown.
    row("hidden section",
        u"<text:section text:name=\"S\" text:display=\"none\">"_s + paragraph(u"Show"_s, u"a"_s) +
            paragraph(u"Standard"_s, span(u"Show"_s, u"b"_s)) + u"</text:section>"_s,
        {});
    // No cell or row marks come from a table inside a hidden section.
    row("hidden section's table, marks and all",
        u"<text:section text:name=\"S\" text:display=\"none\"><table:table><table:table-row><table:table-cell>"_s +
            paragraph(u"Standard"_s, u"a"_s) + u"</table:table-cell></table:table-row></table:table></text:section>"_s,
        {});
    row("shown section",
        u"<text:section text:name=\"S\" text:display=\"true\">"_s + paragraph(u"Standard"_s, u"a"_s) +
            u"</text:section>"_s,
        u"a\r"_s);
    // A display="condition" section is shown, since its condition is not evaluated.
    row("section whose condition is not evaluated",
        u"<text:section text:name=\"S\" text:display=\"condition\" text:condition=\"ooow:x\">"_s +
            paragraph(u"Standard"_s, u"a"_s) + u"</text:section>"_s,
        u"a\r"_s);
    // is-hidden="true" hides the whole paragraph, including the text and span that come before the
    // field element, even though the condition is not plain.
    row("hidden paragraph, even what comes before the field",
        u"<text:p>a <text:span>b</text:span><text:hidden-paragraph text:condition=\"ooow:x\" text:is-hidden=\"true\"/>"
        "c</text:p>"_s,
        {});
    row("paragraph whose field says shown", u"<text:p><text:hidden-paragraph text:is-hidden=\"false\"/>a</text:p>"_s,
        u"a\r"_s);
    // With no is-hidden attribute, the literal condition ooow:TRUE hides the paragraph.
    row("hidden paragraph by a plainly true condition",
        u"<text:p><text:hidden-paragraph text:condition=\"ooow:TRUE\"/>a</text:p>"_s, {});
    // A condition that is an expression rather than a plain constant leaves the paragraph shown.
    row("paragraph whose condition is not plain",
        u"<text:p><text:hidden-paragraph text:condition=\"ooow:x &gt; 1\"/>a</text:p>"_s, u"a\r"_s);
    row("hidden text field hiding",
        u"<text:p>a<text:hidden-text text:is-hidden=\"true\">b</text:hidden-text></text:p>"_s, u"a\r"_s);
    // With no is-hidden attribute, condition ooow:0 leaves the content shown.
    row("hidden text field showing",
        u"<text:p>a<text:hidden-text text:condition=\"ooow:0\" text:string-value=\"b\">b</text:hidden-text></text:p>"_s,
        u"ab\r"_s);
    // LoopA and LoopB name each other as parents. The test needs the lookup to end and treat the
    // paragraph as shown.
    row("styles based on each other in a loop", paragraph(u"LoopA"_s, u"a"_s), u"a\r"_s);
    // Style names found nowhere count as shown.
    row("unknown style", paragraph(u"Nowhere"_s, span(u"Nothing"_s, u"a"_s)), u"a\r"_s);
    // The hidden paragraph's text and mark go, but the cell still ends with \r\a, followed by the
    // row's \r\a.
    row("a hidden paragraph in a cell leaves the cell's end",
        u"<table:table><table:table-row><table:table-cell>"_s + paragraph(u"Hidden"_s, u"a"_s) +
            u"</table:table-cell></table:table-row></table:table>"_s,
        u"\r\a\r\a"_s);
}

// The named set gives a plain Standard style, a paragraph style Hidden (display none, based on
// Standard), HiddenChild based on Hidden, the LoopA/LoopB cycle, a text style Hide (display none)
// and HideChild based on Hide. The automatic set adds P1 based on HiddenChild, P2 based on Hidden
// with display true, T1 based on HideChild, and Show with display true.
void OdtTextTest::hiddenTextIsLeftOut()
{
    QFETCH(QString, body);
    QFETCH(QString, text);
    const QString named =
        style(u"Standard"_s, u"paragraph"_s, {}, {}) + style(u"Hidden"_s, u"paragraph"_s, u"Standard"_s, u"none"_s) +
        style(u"HiddenChild"_s, u"paragraph"_s, u"Hidden"_s, {}) + style(u"LoopA"_s, u"paragraph"_s, u"LoopB"_s, {}) +
        style(u"LoopB"_s, u"paragraph"_s, u"LoopA"_s, {}) + style(u"Hide"_s, u"text"_s, {}, u"none"_s) +
        style(u"HideChild"_s, u"text"_s, u"Hide"_s, {}) + u"<style:default-style style:family=\"paragraph\"/>"_s;
    const QString automatic =
        style(u"P1"_s, u"paragraph"_s, u"HiddenChild"_s, {}) + style(u"P2"_s, u"paragraph"_s, u"Hidden"_s, u"true"_s) +
        style(u"T1"_s, u"text"_s, u"HideChild"_s, {}) + style(u"Show"_s, u"text"_s, {}, u"true"_s);
    QCOMPARE(textOf(odt(body, named, automatic)), text);
}

void OdtTextTest::encryptedPackageIsRefused_data()
{
    QTest::addColumn<QString>("encryptedPart");
    QTest::addColumn<bool>("refused");
    QTest::newRow("content encrypted") << u"content.xml"_s << true;
    QTest::newRow("styles encrypted") << u"styles.xml"_s << true;
    // A manifest entry for an encrypted thumbnail does not make the document unreadable.
    QTest::newRow("only a thumbnail encrypted") << u"Thumbnails/thumbnail.png"_s << false;
}

// The manifest gives encryptedPart an encryption-data child. Only mimetype, the manifest and
// content.xml go into the archive, so in the styles.xml row the refusal rests on the manifest
// entry alone. In that row content.xml holds bytes that are not XML.
void OdtTextTest::encryptedPackageIsRefused()
{
    QFETCH(QString, encryptedPart);
    QFETCH(bool, refused);
    const QString manifest =
        uR"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">)"
        uR"(<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.text"/>)"
        uR"(<manifest:file-entry manifest:full-path=")"_s +
        encryptedPart +
        uR"(" manifest:media-type="text/xml" manifest:size="1234"><manifest:encryption-data manifest:checksum-type="SHA1/1K")"
        uR"( manifest:checksum="x"><manifest:algorithm manifest:algorithm-name="Blowfish CFB"/>)"
        uR"(</manifest:encryption-data></manifest:file-entry></manifest:manifest>)"_s;
    // Encrypted parts are noise to an XML reader.
    const QByteArray package =
        zipArchive({{u"mimetype"_s, "application/vnd.oasis.opendocument.text"},
                    {u"META-INF/manifest.xml"_s, manifest.toUtf8()},
                    {u"content.xml"_s, refused ? QByteArray("\x93\x11\xFE") : contentXml(u"<text:p>a</text:p>"_s)}});
    // A refusal must yield this exact message rather than a parse failure from the unreadable
    // content.
    if (refused)
        QCOMPARE(failureOf(package),
                 u"The document is encrypted; Glyphtally cannot read password-protected documents."_s);
    else
        QCOMPARE(textOf(package), u"a\r"_s);
}

void OdtTextTest::otherOpenDocumentKindIsRefused()
{
    // The spreadsheet mimetype alone must cause the refusal; the minimal content.xml is never
    // judged as text.
    const QByteArray spreadsheet =
        zipArchive({{u"mimetype"_s, "application/vnd.oasis.opendocument.spreadsheet"}, {u"content.xml"_s, "<x/>"}});
    QVERIFY(failureOf(spreadsheet).contains(u"not a text document"_s));
}

QTEST_GUILESS_MAIN(OdtTextTest)
#include "tst_odt_text.moc"
