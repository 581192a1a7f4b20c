// Qt must be able to read every picture the program ships, with its alpha channel, and the
// copies beside the program must match the committed files.

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QStringDecoder>
#include <QtEndian>
#include <QtTest>

namespace {

QString sourceFile(const QString& name)
{
    // GLYPHTALLY_RESOURCES_DIR is a string literal macro joined at compile time, so files are read
    // from the committed resource folder.
    return QStringLiteral(GLYPHTALLY_RESOURCES_DIR "/") + name;
}

// Returns an empty array when the file cannot be opened, which is why callers check for a
// non-empty result.
QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Pixel counts by alpha: 0 is transparent, 255 is opaque and anything from 1 to 254 is partial.
struct AlphaCensus
{
    int transparent = 0;
    int partial = 0;
    int opaque = 0;
};

AlphaCensus censusOf(const QImage& image)
{
    AlphaCensus census;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha == 0)
                ++census.transparent;
            else if (alpha == 255)
                ++census.opaque;
            else
                ++census.partial;
        }
    }
    return census;
}

} // namespace

class ResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    // sizes gives each frame's square side in the order the reader returns the frames, and its
    // length must equal the frame count; for example, glyphtally.ico must hold five frames from 32
    // to 256.
    void picturesLoad_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("program icon") << QStringLiteral("glyphtally.ico") << QByteArray("ico")
                                      << QList<int>{32, 48, 64, 128, 256};
        QTest::newRow("hand cursor") << QStringLiteral("HAND-M.CUR") << QByteArray("cur") << QList<int>{32};
        QTest::newRow("drag pointer") << QStringLiteral("drag.ico") << QByteArray("ico") << QList<int>{32};
        QTest::newRow("menu icon png") << QStringLiteral("glyphtally.png") << QByteArray("png") << QList<int>{256};
        QTest::newRow("menu icon svg") << QStringLiteral("glyphtally.svg") << QByteArray("svg") << QList<int>{256};
    }

    void picturesLoad()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, format);
        QFETCH(QList<int>, sizes);
        const QString path = sourceFile(file);

        QImageReader reader(path, format);
        QCOMPARE(reader.imageCount(), sizes.size());
        for (int i = 0; i < sizes.size(); ++i) {
            // The first frame is read directly; each later one needs jumpToNextImage to succeed
            // first.
            QVERIFY(i == 0 || reader.jumpToNextImage());
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(image.size(), QSize(sizes[i], sizes[i]));
            QVERIFY(image.hasAlphaChannel());
            // Rounded or empty corners, a solid drawing, and smooth edges: the alpha channel was
            // read, not only a one-bit mask.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            const AlphaCensus census = censusOf(image);
            // More than a quarter of the pixels must be opaque, for example more than 256 of the
            // 1024 pixels in a 32-by-32 frame.
            QVERIFY(census.opaque > image.width() * image.height() / 4);
            QVERIFY(census.partial > 0);
        }
        // QPixmap and QIcon must also load the file, guessing the format themselves.
        QVERIFY(!QPixmap(path).isNull());
        QVERIFY(!QIcon(path).isNull());
    }

    void cursorHotspotIsTheFingertip()
    {
        const QByteArray bytes = contents(sourceFile(QStringLiteral("HAND-M.CUR")));
        // The file needs more than the 6-byte header plus one 16-byte directory entry.
        QVERIFY(bytes.size() > 22);
        // The header's type field at offset 2 is 1 for an icon and 2 for a cursor.
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 2), quint16(2)); // a cursor, not an icon
        // In a cursor, the first directory entry starts at offset 6 and keeps the hotspot's x and
        // y at its offsets 4 and 6, that is 10 and 12 in the file.
        const int hotX = qFromLittleEndian<quint16>(bytes.constData() + 10);
        const int hotY = qFromLittleEndian<quint16>(bytes.constData() + 12);

        const QImage hand = QImageReader(sourceFile(QStringLiteral("HAND-M.CUR")), "cur").read();
        QVERIFY(!hand.isNull());
        QVERIFY(hand.rect().contains(hotX, hotY));
        QCOMPARE(qAlpha(hand.pixel(hotX, hotY)), 255);
        // Nothing is drawn above the hotspot: it is the topmost point of the hand.
        for (int y = 0; y < hotY; ++y)
            for (int x = 0; x < hand.width(); ++x)
                QVERIFY2(qAlpha(hand.pixel(x, y)) < 128, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        // ...and it sits in the middle of a narrow fingertip, not at its side or on a broad edge.
        int left = hotX;
        int right = hotX;
        // Widens from the hotspot along its row while the pixels are at least half opaque, to find
        // the tip's edges.
        while (left > 0 && qAlpha(hand.pixel(left - 1, hotY)) >= 128)
            --left;
        while (right + 1 < hand.width() && qAlpha(hand.pixel(right + 1, hotY)) >= 128)
            ++right;
        QVERIFY2(right - left + 1 <= 4, qPrintable(QStringLiteral("the tip row is %1 px wide").arg(right - left + 1)));
        // Comparing doubled values keeps this in integers and allows one pixel of slack on even
        // widths; left 14, right 17 and hotspot 15 give 31 minus 30, which is 1 and passes.
        QVERIFY(qAbs((left + right) - 2 * hotX) <= 1);
    }

    void iconIsCompiledIn()
    {
        // The ":/" prefix reads from the resources compiled into the binary, not from disk.
        const QIcon icon(QStringLiteral(":/icons/glyphtally.ico"));
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(sizes.contains(QSize(32, 32)));
        QVERIFY(sizes.contains(QSize(256, 256)));
        QCOMPARE(QPixmap(QStringLiteral(":/icons/glyphtally.png")).size(), QSize(256, 256));
    }

    // Adds the three pointer files and every file in Samples, so a new sample is checked without
    // changing this list.
    void copiedBesideTheProgram_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* name : {"glyphtally.ico", "HAND-M.CUR", "drag.ico"})
            QTest::newRow(name) << QString::fromLatin1(name);
        const QDir samples(sourceFile(QStringLiteral("Samples")));
        for (const QString& name : samples.entryList(QDir::Files))
            QTest::newRow(qPrintable(name)) << QStringLiteral("Samples/") + name;
    }

    void copiedBesideTheProgram()
    {
        QFETCH(QString, file);
        const QByteArray original = contents(sourceFile(file));
        QVERIFY(!original.isEmpty());
        // Must match byte for byte; a missing copy reads as empty and fails.
        QCOMPARE(contents(QStringLiteral(GLYPHTALLY_PROGRAM_DIR "/") + file), original);
    }

    void samples_data()
    {
        QTest::addColumn<QString>("file");
        // ascii marks the rows in which every byte must be below 0x80.
        QTest::addColumn<QByteArrayList>("mustHold"); // byte runs that must occur as they are
        QTest::addColumn<bool>("ascii");
        QTest::newRow("English") << QStringLiteral("English.txt") << QByteArrayList{"fingerprint"} << true;
        // windows-1252: e acute, e grave, u umlaut, n tilde, c cedilla, sharp s, oe, guillemets
        QTest::newRow("Accents") << QStringLiteral("Accents.txt")
                                 << QByteArrayList{"caf\xE9",
                                                   "tr\xE8s",
                                                   "\xDC"
                                                   "ber",
                                                   "ni\xF1o",
                                                   "gar\xE7on",
                                                   "Stra\xDF"
                                                   "e",
                                                   "c\x9Cur",
                                                   "\xAB Les",
                                                   "\xBB"}
                                 << false;
        QTest::newRow("Digits and tabs") << QStringLiteral("Digits and tabs.txt")
                                         << QByteArrayList{"Year\tCopies\t", "2021\t2075\t402\t3\r\n"} << true;
        // UTF-8 without a mark: Cyrillic, Han, an emoji (U+1F600) and an extension ideograph
        // (U+20000), each a whole sequence.
        QTest::newRow("Scripts") << QStringLiteral("Scripts.txt")
                                 << QByteArrayList{"\xD0\x9F\xD1\x80\xD0\xB8", "\xE4\xBD\xA0\xE5\xA5\xBD",
                                                   "\xF0\x9F\x98\x80", "\xF0\xA0\x80\x80"}
                                 << false;
    }

    void samples()
    {
        QFETCH(QString, file);
        QFETCH(QByteArrayList, mustHold);
        QFETCH(bool, ascii);
        const QByteArray text = contents(sourceFile(QStringLiteral("Samples/") + file));
        QVERIFY(!text.isEmpty());
        // Each sample must stay under 2048 bytes.
        QVERIFY(text.size() < 2048);
        QVERIFY(text.endsWith("\r\n"));
        // Every LF must follow a CR and every CR must precede an LF.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == '\n')
                QVERIFY2(i > 0 && text[i - 1] == '\r', "a line that does not end in CR LF");
            if (text[i] == '\r')
                QVERIFY2(i + 1 < text.size() && text[i + 1] == '\n', "a lone CR");
        }
        for (const QByteArray& run : mustHold)
            QVERIFY2(text.contains(run), run.toPercentEncoding().constData());
        if (ascii) {
            for (char byte : text)
                QVERIFY(uchar(byte) < 0x80);
        } else {
            // Each text is in one 8-bit page or in valid UTF-8, never a mix.
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString decoded = utf8(text);
            // Only Scripts.txt may decode as UTF-8 without an error; the windows-1252 bytes in
            // Accents.txt must fail to decode.
            QCOMPARE(!utf8.hasError(), file == QStringLiteral("Scripts.txt"));
            // The UTF-8 byte order mark must not start the file.
            QVERIFY(!text.startsWith("\xEF\xBB\xBF"));
        }
    }
};

// Uses a GUI application, which QPixmap and QIcon need.
QTEST_MAIN(ResourcesTest)
#include "tst_resources.moc"
