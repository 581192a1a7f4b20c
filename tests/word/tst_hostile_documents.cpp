// Files made to hurt a reader: each gives a clear failure, never a crash, a hang or an
// unbounded allocation.
#include "WordTestDocuments.h"

#include "platform/word/DocumentFailures.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;
using namespace glyphtally::test;

namespace {

// Builds a package holding only the root relationships part, which points at word/document.xml,
// and the given bytes as that part, so a row controls every byte of the main part, prolog
// included.
QByteArray docxWithDocumentXml(const QByteArray& documentXml)
{
    const QByteArray rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                            R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";
    return zipArchive({{u"_rels/.rels"_s, rels}, {u"word/document.xml"_s, documentXml}});
}

// Namespace attribute spliced into raw main parts so that their w: elements resolve.
const QByteArray WordNamespace = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

} // namespace

// Each row holds a document shaped to exhaust a reader; every case must end in a Failure or in
// text, within the limits given.
class HostileDocumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void textCapHoldsInEveryFormat_data();
    void textCapHoldsInEveryFormat();
    void capOfTheRealReaderIsNamedInMebibytes();
    void compoundFileChainsAreChecked_data();
    void compoundFileChainsAreChecked();
    void truncatedDocumentsFailClearly_data();
    void truncatedDocumentsFailClearly();
    void corruptedDocumentsGiveTextOrFailure_data();
    void corruptedDocumentsGiveTextOrFailure();
};

void HostileDocumentsTest::refused_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<ReadLimits>("limits");
    QTest::addColumn<QString>("description");

    // 32 << 20 is 33,554,432 copies of one letter, which packs far past the 200-to-1 ratio in the
    // expected message.
    const QByteArray bomb = "<w:document " + WordNamespace + "><w:body><w:p><w:r><w:t>"
                            + QByteArray(32 << 20, 'a') + "</w:t></w:r></w:p></w:body></w:document>";
    QTest::newRow("zip bomb") << docxWithDocumentXml(bomb) << ReadLimits{}
                              << u"its part word/document.xml is compressed more than 200 to 1, as zip bombs are"_s;
    ReadLimits smallEntries;
    // With the entry cap at 1000 bytes, the 2000 x's alone pass it before any markup is counted.
    smallEntries.maxZipEntryBytes = 1000;
    QTest::newRow("entry larger than the cap")
        << docx(u"<w:p><w:r><w:t>"_s + QString(2000, u'x') + u"</w:t></w:r></w:p>"_s) << smallEntries
        << u"its part word/document.xml would unpack to more than 1000 bytes"_s;

    // Three levels of ten-fold entities would give 10 × 10 × 10 = 1000 letters from &c; the
    // expected message shows the declaration is refused as it stands, before anything expands.
    const QByteArray laughs = R"(<?xml version="1.0"?><!DOCTYPE w:document [<!ENTITY a "aaaaaaaaaa">)"
                              R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>)"
                              "<w:document " + WordNamespace + "><w:body><w:p><w:r><w:t>&c;</w:t></w:r></w:p></w:body></w:document>";
    QTest::newRow("entity expansion in the main part")
        << docxWithDocumentXml(laughs) << ReadLimits{}
        << u"its part word/document.xml has a document type declaration, which documents never need"_s;
    const QByteArray external = R"(<?xml version="1.0"?><!DOCTYPE office:document-content [<!ENTITY x SYSTEM "file:///etc/passwd">]>)"
                                R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0">&x;</office:document-content>)";
    // The same refusal holds for OpenDocument's content.xml, here in a zip holding no other part.
    QTest::newRow("external entity in OpenDocument content")
        << zipArchive({{u"content.xml"_s, external}}) << ReadLimits{}
        << u"its part content.xml has a document type declaration, which documents never need"_s;

    QByteArray deep = "<w:document " + WordNamespace + "><w:body>";
    // 100,000 pairs open 200,000 elements and close none; the expected failure is the depth check,
    // not an unclosed-element error.
    for (int i = 0; i < 100000; ++i)
        deep += "<w:sdt><w:sdtContent>";
    QTest::newRow("elements nested without end") << docxWithDocumentXml(deep) << ReadLimits{}
                                                 << u"its part word/document.xml nests elements too deeply"_s;
    // 1 << 20 is 1,048,576 open braces after the header, none of them closed.
    QTest::newRow("RTF groups nested without end")
        << QByteArray("{\\rtf1" + QByteArray(1 << 20, '{')) << ReadLimits{} << u"its groups are nested too deeply"_s;
}

void HostileDocumentsTest::refused()
{
    QFETCH(QByteArray, document);
    QFETCH(ReadLimits, limits);
    QFETCH(QString, description);
    const QString failure = failureOf(document, limits);
    // Only containment is checked, since these descriptions are fragments of the full message,
    // which is printed when the check fails.
    QVERIFY2(failure.contains(description), qPrintable(failure));
}

void HostileDocumentsTest::textCapHoldsInEveryFormat_data()
{
    QTest::addColumn<QByteArray>("fits");
    QTest::addColumn<QByteArray>("tooLong");
    // The cap below is 32 code units: 31 characters and the last paragraph mark fit.
    const QString fits(31, u'x');
    const QString tooLong(32, u'x');
    QTest::newRow("plain text") << fits.toUtf8() << tooLong.toUtf8();
    QTest::newRow("RTF") << ("{\\rtf1 " + fits.toUtf8() + "}") << ("{\\rtf1 " + tooLong.toUtf8() + "}");
    const auto paragraph = [](const QString& text) { return u"<w:p><w:r><w:t>"_s + text + u"</w:t></w:r></w:p>"_s; };
    QTest::newRow("Office Open XML") << docx(paragraph(fits)) << docx(paragraph(tooLong));
    QTest::newRow("OpenDocument") << odt(u"<text:p>"_s + fits + u"</text:p>"_s)
                                  << odt(u"<text:p>"_s + tooLong + u"</text:p>"_s);
    // Binary Word carries its paragraph mark as an explicit \r, so both samples match the other
    // formats' counts.
    QTest::newRow("binary Word") << wordDocument({{fits + u'\r'}}) << wordDocument({{tooLong + u'\r'}});
}

void HostileDocumentsTest::textCapHoldsInEveryFormat()
{
    QFETCH(QByteArray, fits);
    QFETCH(QByteArray, tooLong);
    ReadLimits limits;
    limits.maxTextBytes = 64;
    // 31 x's and the final paragraph mark make 32 code units, which is exactly the cap and is
    // still read.
    QCOMPARE(textOf(fits, limits).size(), 32);
    QCOMPARE(failureOf(tooLong, limits),
             u"The document holds more than 64 bytes of text, more than Glyphtally reads."_s);
}

void HostileDocumentsTest::capOfTheRealReaderIsNamedInMebibytes()
{
    // The default cap is given in mebibytes, 256 MiB, rather than as a raw byte count.
    QCOMPARE(documentfailures::tooMuchText(ReadLimits{}.maxTextBytes).description(),
             u"The document holds more than 256 MiB of text, more than Glyphtally reads."_s);
}

void HostileDocumentsTest::compoundFileChainsAreChecked_data()
{
    // Each value goes into the document by way of wordDocumentWithNextSector; the row names give
    // the chain damage each one stands for.
    QTest::addColumn<quint32>("next");
    QTest::newRow("sector chained to itself") << quint32(0);
    QTest::newRow("sector chained out of range") << quint32(0x00FFFFFF);
    QTest::newRow("chain ends at once") << quint32(0xFFFFFFFE);
    QTest::newRow("free sector in the chain") << quint32(0xFFFFFFFF);
}

void HostileDocumentsTest::compoundFileChainsAreChecked()
{
    QFETCH(quint32, next);
    // libgsf checks the chains; the damage reaches the user as a failure.
    QVERIFY(!failureOf(wordDocumentWithNextSector(next)).isEmpty());
}

void HostileDocumentsTest::truncatedDocumentsFailClearly_data()
{
    QTest::addColumn<QByteArray>("document");
    // 200 paragraphs make each sample long enough that every cut below falls at a different place
    // inside it.
    const QString paragraphs = QString(u"<w:p><w:r><w:t>Some text here.</w:t></w:r></w:p>"_s).repeated(200);
    const QByteArray samples[] = {
        docx(paragraphs),
        odt(QString(u"<text:p>Some text here.</text:p>"_s).repeated(200)),
        wordDocument({{QString(u"Some text here.\r"_s).repeated(200)}}),
    };
    const char* names[] = {"docx", "odt", "doc"};
    // The loop bound 3 relies on samples and names holding the same formats in the same order.
    for (int i = 0; i < 3; ++i)
        for (const int percent : {10, 50, 90, 99})
            QTest::addRow("%s cut at %d%%", names[i], percent) << samples[i].left(samples[i].size() * percent / 100);
}

void HostileDocumentsTest::truncatedDocumentsFailClearly()
{
    QFETCH(QByteArray, document);
    // Every cut must be reported as damage, with this exact prefix, never as text or as a refusal.
    QVERIFY(failureOf(document).startsWith(u"The document is damaged: "_s));
}

void HostileDocumentsTest::corruptedDocumentsGiveTextOrFailure_data()
{
    QTest::addColumn<QByteArray>("document");
    // The seeds cover each reader's richer structures, such as formatting runs, styles, cell
    // marks, fields and a Word 6.0/95 file with font character sets, so random changes land in
    // many kinds of data.
    QTest::newRow("docx") << docx(QString(u"<w:p><w:r><w:t>Text</w:t></w:r></w:p>"_s).repeated(50));
    QTest::newRow("odt") << odt(QString(u"<text:p>Text</text:p>"_s).repeated(50));
    QTest::newRow("doc") << wordDocument({{QString(u"Text\r"_s).repeated(50)}, {u"more\x07\x07"_s, true}},
                                         {{0, 3, 0x083C, 1}});
    const QList<WordStyle> styles{{true, -1, {}}, {true, 0, QByteArray("\x3C\x08\x81", 3)}, {false, 1, {}}};
    QTest::newRow("doc with styles") << wordDocument(
        wordDocumentParts({{QString(u"Text\r"_s).repeated(20)}}, {{0, 3, 0, 0, QByteArray("\x30\x4A\x02\x00", 4)}}, -1,
                          {styles, {{0, 5, 1}, {5, 50, 0}}}));
    WordSixOptions wordSix;
    wordSix.fastSaved = true;
    wordSix.lid = 0x0411;
    wordSix.fontCharacterSets = {0, 204, 128};
    QTest::newRow("Word 6.0/95 doc") << wordSixDocument(
        {QByteArray("Text\x8A\xBF\r").repeated(10), "more\x07\x07"}, wordSix,
        {{0, 3, 93, 1}, {5, 2, 0, 0, QByteArray("\x5D\x02\x00", 3)}, {12, 2, 92, 1}},
        {{{true, -1, {}}, {true, 0, QByteArray("\x5C\x01\x5D\x01\x00", 5)}}, {{0, 8, 1}}});
    QTest::newRow("rtf") << QByteArray("{\\rtf1{\\fonttbl{\\f0 A;}}\\uc1\\u1046?{\\field{\\*\\fldinst X}{\\fldrslt y}}\\cell\\row}");
}

void HostileDocumentsTest::corruptedDocumentsGiveTextOrFailure()
{
    QFETCH(QByteArray, document);
    // Bytes changed at random (from a fixed seed, so a failure repeats).
    QRandomGenerator random(20260101);
    // 300 rounds of 4 writes each; a write may hit a byte already changed or store the byte it
    // replaces, so a round can leave the document as it was.
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = document;
        for (int flips = 0; flips < 4; ++flips)
            damaged[random.bounded(damaged.size())] = char(random.bounded(256));
        try {
            // Returning text is an accepted result; only a Failure is caught here, so any other
            // exception leaves this slot.
            textOf(damaged);
        } catch (const Failure& failure) {
            // Every failure from damaged input must carry the unreadable-document number and say
            // something to the user.
            QCOMPARE(failure.number(), documentfailures::UnreadableDocument);
            QVERIFY(!failure.description().isEmpty());
        }
    }
}

QTEST_GUILESS_MAIN(HostileDocumentsTest)
#include "tst_hostile_documents.moc"
