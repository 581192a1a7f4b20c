/*
 * Tests that text files are decoded and handed out in chunks of at most 65,536 UTF-16 code units,
 * whatever code page or detected encoding applies. Each test writes its bytes to one temporary
 * file, reads it back through readTextFile or readTextFileChunks on a PosixFileSystem, and
 * compares the joined chunks and their lengths with the expected text. Rules made with exactly
 * decode in the named page as is, marks included. The byContent rule picks the encoding from the
 * bytes and falls back to windows-1252, restarting the read when a file turns out not to be valid
 * UTF-8. A path that can't be read surfaces as a thrown Failure carrying a number.
 */
#include "counting/TextFileReader.h"
#include "platform/AnsiCodePage.h"
#include "platform/Failure.h"
#include "platform/TextEncoding.h"
#include "platform/native/PosixFileSystem.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// The chunks a count run would be handed, the void ones dropped at a restart.
QStringList readTextFile(FileSystem& fileSystem, const TextEncodingRule& rule, const QString& path)
{
    // The restart callback empties the list, so only the chunks of the reading that finished
    // remain.
    QStringList chunks;
    readTextFileChunks(
        fileSystem, rule, path, [&chunks](const TextChunk& chunk) { chunks.append(chunk.toString()); },
        [&chunks] { chunks.clear(); });
    return chunks;
}

} // namespace

class TextFileReaderTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;
    PosixFileSystem fileSystem_;
    // Detects each file's encoding from its bytes and falls back to windows-1252, as the expected
    // text of the invalid-UTF-8 test below shows.
    const TextEncodingRule byContent_ = TextEncodingRule::byContent(AnsiCodePage(u"windows-1252"_s));

    // Every call writes the same f.txt and truncates it, so each call replaces the previous
    // fixture; a failed open or a short write aborts the run, since every later comparison would
    // be meaningless.
    QString writeFile(const QByteArray& bytes)
    {
        const QString path = folder_.filePath(u"f.txt"_s);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return path;
    }

    // Decodes strictly in the named code page, with no detection and no special handling of marks.
    QStringList read(const QByteArray& bytes, const QString& codePage)
    {
        return readTextFile(fileSystem_, TextEncodingRule::exactly(AnsiCodePage(codePage)), writeFile(bytes));
    }

    // The WriteBom flag puts the chosen encoding's byte order mark before the text, which
    // byContent needs to recognise UTF-16.
    static QByteArray withMark(QStringConverter::Encoding encoding, const QString& text)
    {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        QByteArray bytes = encoder.encode(text);
        return bytes;
    }

    // Sizes are in UTF-16 code units, so a surrogate pair counts as two.
    static QList<qsizetype> lengths(const QStringList& chunks)
    {
        QList<qsizetype> result;
        for (const QString& chunk : chunks)
            result << chunk.size();
        return result;
    }

private slots:
    // Sizes around the chunk length: an empty file still yields one empty chunk, and 65,537 bytes
    // give one full chunk and one of length 1.
    void chunksHold65536CharactersEach_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QList<qsizetype>>("chunkLengths");
        QTest::newRow("empty file") << qsizetype(0) << QList<qsizetype>{0};
        QTest::newRow("one byte") << qsizetype(1) << QList<qsizetype>{1};
        QTest::newRow("exactly one chunk") << qsizetype(65536) << QList<qsizetype>{65536};
        QTest::newRow("one byte more") << qsizetype(65537) << QList<qsizetype>{65536, 1};
        QTest::newRow("exactly two chunks") << qsizetype(131072) << QList<qsizetype>{65536, 65536};
    }

    void chunksHold65536CharactersEach()
    {
        QFETCH(qsizetype, size);
        QFETCH(QList<qsizetype>, chunkLengths);
        QByteArray bytes(size, Qt::Uninitialized);
        // In windows-1252 each of the bytes a, b, CR and LF is one character, so the character
        // count equals the byte count.
        for (qsizetype k = 0; k < size; ++k)
            bytes[k] = "ab\r\n"[k % 4];
        const QStringList chunks = read(bytes, u"windows-1252"_s);
        QCOMPARE(lengths(chunks), chunkLengths);
        QCOMPARE(chunks.join(QString()), QString::fromLatin1(bytes)); // line breaks kept
    }

    void eachByteGivesTheCodePagesCharacter_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unit");
        const auto row = [](const char* name, const char16_t* page, int byte, int unit) {
            QTest::newRow(name) << QString::fromUtf16(page) << byte << unit;
        };
        // Bytes that a page leaves unassigned come out as the code unit of the same value, e.g.
        // 0x81 gives U+0081.
        row("1252 letter", u"windows-1252", 0x41, 0x41);
        row("1252 euro", u"windows-1252", 0x80, 0x20AC);
        row("1252 undefined 81", u"windows-1252", 0x81, 0x81);
        row("1252 undefined 8D", u"windows-1252", 0x8D, 0x8D);
        row("1252 undefined 8F", u"windows-1252", 0x8F, 0x8F);
        row("1252 undefined 90", u"windows-1252", 0x90, 0x90);
        row("1252 undefined 9D", u"windows-1252", 0x9D, 0x9D);
        row("1252 Y diaeresis", u"windows-1252", 0x9F, 0x178);
        row("1252 e acute", u"windows-1252", 0xE9, 0xE9);
        row("1252 NUL", u"windows-1252", 0x00, 0x00);
        row("1251 capital A", u"windows-1251", 0xC0, 0x410);
        row("1251 small ya", u"windows-1251", 0xFF, 0x44F);
        row("1251 capital IO", u"windows-1251", 0xA8, 0x401);
        row("1251 undefined 98", u"windows-1251", 0x98, 0x98);
    }

    void eachByteGivesTheCodePagesCharacter()
    {
        QFETCH(QString, codePage);
        QFETCH(int, byte);
        QFETCH(int, unit);
        // A one-byte file must give exactly one chunk holding one code unit.
        QCOMPARE(read(QByteArray(1, char(byte)), codePage), QStringList{QString(QChar(char16_t(unit)))});
    }

    void byteOrderMarksAreOrdinaryBytes()
    {
        // Under an exact page a UTF-8 mark is three ordinary windows-1252 characters, not a mark.
        QCOMPARE(read("\xEF\xBB\xBFx", u"windows-1252"_s), QStringList{u"\u00EF\u00BB\u00BFx"_s});
        // The explicit length of 4 keeps the trailing NUL, where a plain literal would end.
        QCOMPARE(read(QByteArray("\xFF\xFEx\0", 4), u"windows-1252"_s),
                 QStringList{QStringView(u"\u00FF\u00FEx\0", 4).toString()});
    }

    // A double-byte page: chunks still hold 65,536 UTF-16 code units, and a character whose
    // two bytes straddle a read comes out whole.
    void multiByteChunksCountCodeUnits()
    {
        // One ASCII byte puts each two-byte character at an odd offset.
        QByteArray bytes("a");
        const QByteArray hiragana("\x82\xA0"); // U+3042 in Shift_JIS
        for (int k = 0; k < 70000; ++k)
            bytes += hiragana;
        const QStringList chunks = read(bytes, u"Shift_JIS"_s);
        // 1 + 70,000 = 70,001 code units, split as 65,536 + 4,465.
        QCOMPARE(lengths(chunks), (QList<qsizetype>{65536, 4465}));
        QCOMPARE(chunks.join(QString()), u"a"_s + QString(70000, QChar(0x3042)));
    }

    // A double-byte page also gives one empty chunk for an empty file, rather than none.
    void anEmptyMultiByteFileIsOneEmptyChunk() { QCOMPARE(read(QByteArray(), u"Shift_JIS"_s), QStringList{QString()}); }

    // Under a UTF-8 system page each file is read in the encoding it is written in.
    void eachFileIsReadInItsOwnEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The sample needs one, two, three and four UTF-8 bytes per character, and its last letter
        // is a surrogate pair in UTF-16.
        const QString sample = u"caf\u00E9 \u4E2D \U0001F600\r\n"_s;
        const auto utf16 = [&](QStringConverter::Encoding encoding) { return withMark(encoding, sample); };
        QTest::newRow("UTF-8") << sample.toUtf8() << sample;
        QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF") + sample.toUtf8() << sample;
        QTest::newRow("UTF-16LE with a mark") << utf16(QStringConverter::Utf16LE) << sample;
        QTest::newRow("UTF-16BE with a mark") << utf16(QStringConverter::Utf16BE) << sample;
        // Only the first mark is taken as a mark; the second is decoded as U+FEFF.
        QTest::newRow("a second mark is text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << u"\uFEFFx"_s;
        QTest::newRow("windows-1252") << QByteArray("caf\xE9 \x80\r\n") << u"caf\u00E9 \u20AC\r\n"_s;
        QTest::newRow("ASCII") << QByteArray("plain\n") << u"plain\n"_s;
        // A lead byte with nothing after it makes the file invalid UTF-8, so it is read in
        // windows-1252, where C3 is U+00C3.
        QTest::newRow("cut UTF-8 at the end") << QByteArray("caf\xC3") << u"caf\u00C3"_s;
        QTest::newRow("empty") << QByteArray() << QString();
        // A file holding only a UTF-16LE mark gives no text.
        QTest::newRow("a lone mark") << QByteArray("\xFF\xFE") << QString();
    }

    void eachFileIsReadInItsOwnEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // Only the joined text is compared here; where chunk boundaries fall is checked by other
        // tests.
        const QStringList chunks = readTextFile(fileSystem_, byContent_, writeFile(bytes));
        QCOMPARE(chunks.join(QString()), text);
    }

    // A file that stops being UTF-8 after 100 KiB is read again from the start in the
    // fallback page: nothing of the first reading is left, and its first chunk holds
    // 65,536 characters of the fallback reading.
    void aFileThatTurnsInvalidIsReadAgainInTheFallbackPage()
    {
        QByteArray bytes;
        // Past 100 KiB, more than one chunk, so the UTF-8 reading has already delivered a chunk
        // before E9 74 E9 makes the file invalid.
        while (bytes.size() < 100 * 1024)
            bytes += "d\xC3\xA9j\xC3\xA0 vu\r\n";
        bytes += "\xE9t\xE9";
        int restarts = 0;
        QStringList chunks;
        readTextFileChunks(
            fileSystem_, byContent_, writeFile(bytes), [&](const TextChunk& chunk) { chunks << chunk.toString(); },
            [&] {
                ++restarts;
                chunks.clear();
            });
        // Exactly one restart: the fallback reading runs to the end without starting over again.
        QCOMPARE(restarts, 1);
        // The expected text is the bytes read one per character, which windows-1252 does for these
        // bytes.
        QCOMPARE(chunks.join(QString()), QString::fromLatin1(bytes).replace(u'\x80', u'\u20AC'));
        // The first chunk after the restart is full again, so chunk counting starts over with the
        // second reading.
        QCOMPARE(chunks.front().size(), TextChunkLength);
    }

    // A surrogate pair is never cut between two chunks.
    void aChunkNeverEndsInsideASurrogatePair()
    {
        // With TextChunkLength − 1 letters before it, a full chunk would end between the two
        // surrogates, so the reader ends it one unit short and leaves the pair and 'b', 3 units,
        // for the next chunk.
        const QString text = QString(TextChunkLength - 1, u'a') + u"\U0001F600b"_s;
        // The mark is what lets byContent pick UTF-16LE.
        const QByteArray bytes = withMark(QStringConverter::Utf16LE, text);
        const QStringList chunks = readTextFile(fileSystem_, byContent_, writeFile(bytes));
        QCOMPARE(lengths(chunks), (QList<qsizetype>{TextChunkLength - 1, 3}));
        QCOMPARE(chunks.join(QString()), text);
    }

    // A page that gives more code units than bytes loses nothing (SCSU, BOCU-1).
    void multiByteDecodersNeverDropText_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::newRow("SCSU") << u"SCSU"_s;
        QTest::newRow("BOCU-1") << u"BOCU-1"_s;
    }

    void multiByteDecodersNeverDropText()
    {
        QFETCH(QString, codePage);
        const AnsiCodePage page(codePage);
        // Emoji from one window: one byte each, two code units each.
        QString text;
        // 100,000 characters cycle over 64 consecutive emoji; at one byte and two code units each,
        // about 100,000 bytes must decode to 200,000 code units.
        for (char32_t k = 0; k < 100000; ++k) {
            const char32_t emoji = U'\U0001F600' + k % 64;
            text += QString::fromUcs4(&emoji, 1);
        }
        const QStringList chunks = read(page.encode(text), codePage);
        // Comparing sizes first reports dropped text more plainly than the full string comparison.
        QCOMPARE(chunks.join(QString()).size(), text.size());
        QCOMPARE(chunks.join(QString()), text);
    }

    void pathsThatNameNoReadableFileFail_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("no such file") << u"missing.txt"_s << errors::FileNotFound;
        QTest::newRow("a folder") << u"sub"_s << errors::PathFileAccessError;
    }

    void pathsThatNameNoReadableFileFail()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        // Runs for each row; on the second row the folder already exists, and the mkdir result is
        // ignored.
        QDir(folder_.path()).mkdir(u"sub"_s);
        try {
            // Reaching the next line means no Failure was thrown.
            readTextFile(fileSystem_, TextEncodingRule::exactly(AnsiCodePage()), folder_.filePath(name));
            QFAIL("no failure");
        } catch (const Failure& failure) {
            // A missing file and a folder must give different numbers.
            QCOMPARE(failure.number(), number);
        }
    }
};

// Runs the test class with no GUI application object.
QTEST_GUILESS_MAIN(TextFileReaderTest)
#include "tst_textfilereader.moc"
