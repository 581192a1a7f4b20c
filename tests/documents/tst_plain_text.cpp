// Plain text documents: encodings and line ends.
#include "WordTestDocuments.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally::test;

class PlainTextTest : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void longTextCrossesReadChunks();
};

void PlainTextTest::text_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Empty input still yields one paragraph mark.
    QTest::newRow("empty") << QByteArray() << u"\r"_s;
    QTest::newRow("CR LF, LF and CR each one paragraph end") << QByteArray("a\r\nb\nc\rd") << u"a\rb\rc\rd\r"_s;
    // Only CR followed by LF pairs up; LF followed by CR counts as two ends.
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << u"a\r\rb\r"_s;
    // A trailing line end serves as the final mark, so none is added.
    QTest::newRow("trailing line end not doubled") << QByteArray("a\r\n") << u"a\r"_s;
    QTest::newRow("UTF-8 without mark") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC") << u"caf\u00E9 \u20AC\r"_s;
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBFx\xC3\xA9") << u"x\u00E9\r"_s;
    // The length is given because the bytes contain nulls. The mark is dropped, CR LF becomes one
    // \r, and AC 20 is U+20AC.
    QTest::newRow("UTF-16LE with mark") << QByteArray("\xFF\xFE"
                                                      "a\0\r\0\n\0\xAC\x20",
                                                      10)
                                        << u"a\r\u20AC\r"_s;
    QTest::newRow("UTF-16BE with mark") << QByteArray("\xFE\xFF\0a\0\n", 6) << u"a\r"_s;
    QTest::newRow("invalid UTF-8 read in the ANSI page") << QByteArray("caf\xE9 \x80") << u"caf\u00E9 \u20AC\r"_s;
    // One incomplete sequence at the very end sends the whole input to the ANSI page.
    QTest::newRow("UTF-8 cut short at the end is ANSI") << QByteArray("a\xC3") << u"a\u00C3\r"_s;
    QTest::newRow("tabs and controls kept") << QByteArray("a\tb\x0C") << u"a\tb\f\r"_s;
    // Bytes close to the start of an RTF header are still read as plain text.
    QTest::newRow("not told by a near-signature") << QByteArray("{\\rt") << u"{\\rt\r"_s;
}

void PlainTextTest::text()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(textOf(bytes), text);
}

// chunk = 65536. CR falls at index 65535 and LF at 65536, across the first boundary. The filler
// brings the size to 131071, so the 3-byte euro starts at 131071 and crosses 131072. Size check:
// 131074 bytes, minus 1 for CR LF, 1 for é and 2 for the euro, plus the final \r.
void PlainTextTest::longTextCrossesReadChunks()
{
    // The input is read 64 KiB at a time: a CR LF split between the first two reads and
    // a UTF-8 sequence split between the next two still come out whole.
    const qsizetype chunk = 64 * 1024;
    QByteArray bytes(chunk - 1, 'x');
    bytes += "\r\n\xC3\xA9";
    bytes.append(2 * chunk - 1 - bytes.size(), 'y');
    bytes += "\xE2\x82\xAC";
    const QString text = textOf(bytes);
    QCOMPARE(text.size(), bytes.size() - 4 + 1);
    QCOMPARE(text.mid(64 * 1024 - 1, 2), u"\r\u00E9"_s);
    QVERIFY(text.endsWith(u"y\u20AC\r"_s));
}

QTEST_GUILESS_MAIN(PlainTextTest)
#include "tst_plain_text.moc"
