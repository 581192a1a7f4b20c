/*
 * Checks that tallyFiles hands the same per-file tallies and the same merged total, in the same
 * order, at every thread count and range size as a one-thread run. The fixtures are seeded
 * generators of single-byte, mixed-width UTF-8 and UTF-16 text, with characters placed across
 * 65536-byte boundaries and with unreadable paths. A counting FaultyFileSystem shows which files
 * are read in ranges. Document runs must create one reader per path, and a throw from the receiver
 * must end the run after that file.
 */
#include "counting/CharacterTally.h"
#include "counting/FileTallies.h"
#include "documents/NativeDocumentReader.h"
#include "fakes/FaultyFileSystem.h"
#include "fakes/ScriptedDocumentReader.h"
#include "platform/AnsiCodePage.h"
#include "platform/Failure.h"
#include "platform/FailureRecord.h"
#include "platform/TextEncoding.h"
#include "platform/native/PosixFileSystem.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <random>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// The unit the generators place their boundaries on; the tests use multiples of it as file sizes
// and range sizes.
constexpr std::int64_t Chunk = 65536;

// Stands for a path with no file, and for a folder, in a row's list of files.
const QByteArray Missing = "<missing>";
// writeFiles creates a directory at a path whose contents are Folder, and leaves nothing at a path
// whose contents are Missing.
const QByteArray Folder = "<folder>";

QByteArray utf8(char32_t c)
{
    // Encodes one code point as UTF-8; for example, U+4E00 gives three bytes and U+1F600 gives
    // four.
    return QString::fromUcs4(&c, 1).toUtf8();
}

// Text-like bytes of a single-byte page, line breaks and bytes above 7F included.
QByteArray singleByteText(qsizetype size, unsigned seed)
{
    static const QByteArray letters = "eeeettaaoinsrhldcu      \r\n,.\xe9\xe8\x80\xff\x81";
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = letters[static_cast<qsizetype>(random() % letters.size())];
    return bytes;
}

// Mixed-width UTF-8 (ASCII, Latin, Greek, Han, emoji, CR LF) of about size bytes, with a
// character of 2, 3 or 4 bytes straddling every chunk boundary at a different offset.
QByteArray mixedUtf8(qsizetype size, unsigned seed)
{
    static const char32_t characters[] = {U'a', U'b',  U' ',  U'\r', U'\n', U'é', U'œ',
                                          U'λ', U'中', U'文', U'—',  U'😀',  U'𝄞'};
    std::mt19937 random(seed);
    QByteArray bytes;
    std::int64_t boundary = Chunk;
    int straddle = 0;
    // The loop stops once size is reached, so the result may run a few bytes past size, by up to
    // the last character's length.
    while (bytes.size() < size) {
        const std::int64_t room = boundary - bytes.size();
        // The wide characters cycle through 2, 3 and 4 bytes. For example, with 65535 bytes
        // written, room is 1, and the 2-byte U+00E9 puts one byte on each side of 65536; boundary
        // then moves to 131072.
        if (room <= 3) {
            // One character of 2, 3 or 4 bytes across the boundary, room bytes before it.
            static const char32_t wide[] = {U'é', U'中', U'😀'};
            const char32_t c = wide[straddle++ % 3];
            const QByteArray encoded = utf8(c);
            // If the chosen character would end at or before the boundary, it is not written, and
            // a random character is appended instead.
            if (room < encoded.size()) {
                bytes += encoded;
                boundary += Chunk;
                continue;
            }
        }
        if (bytes.size() >= boundary)
            boundary += Chunk;
        bytes += utf8(characters[random() % std::size(characters)]);
    }
    return bytes;
}

// count distinct Han characters from U+4E00 (three bytes each), each once, then the first
// of them again so that the file goes on after its last new entry.
QByteArray distinctCharacters(int count, char32_t first = 0x4E00)
{
    QByteArray bytes;
    // Each k adds first+k once, so count 3 from U+4E00 gives U+4E00 to U+4E02, nine bytes.
    for (int k = 0; k < count; ++k)
        bytes += utf8(first + static_cast<char32_t>(k));
    return bytes;
}

QByteArray utf16WithMark(const QByteArray& utf8Text)
{
    // The text is decoded from UTF-8 and re-encoded as UTF-16LE with its byte-order mark at the
    // front.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8Text));
}

// A tally as rows of text: its entries in first-occurrence order, or its failure.
QString describe(const CharacterTally& tally)
{
    // entries() may throw; the catch turns that failure into a line, so a tally that cannot be
    // listed still compares as text. A character appears in hex and its count in decimal, each
    // entry followed by a space, so 'a' twice reads "61:2 ".
    try {
        QString rows;
        for (const CharacterTally::Entry& entry : tally.entries())
            rows += QString::number(entry.character, 16) + u':' + QString::number(entry.count) + u' ';
        return rows;
    } catch (...) {
        return u"fails: "_s + describeCurrentFailure();
    }
}

QString describe(const FileTally& file)
{
    // Only the last component of the path appears, with the failure's number and description, or
    // "-" for none. The realDocuments test counts read files by that " [-] ".
    return QString::number(file.number) + u' ' + QDir(file.path).dirName() + u" ["_s +
           (file.failure ? QString::number(file.failure->number) + u' ' + file.failure->description : u"-"_s) +
           u"] "_s + describe(file.tally);
}

// Each file's tally and, last, the one count of all of them, as tallyFiles hands them.
QStringList tallied(const FileTallyOptions& options, const QStringList& paths)
{
    QStringList lines;
    // The total starts empty for the run's kind, and each file is merged in the order it is
    // handed. Comparing the lines therefore checks that order as well as the counts.
    CharacterTally all = emptyTallyFor(options.kind);
    tallyFiles(options, paths, [&](FileTally& file) {
        lines << describe(file);
        all.merge(file.tally);
    });
    lines << describe(all);
    return lines;
}

// The same on one thread, each file read whole, one after the other: what the others must
// repeat.
QStringList talliedOneByOne(FileSystem& fileSystem, const TextEncodingRule& rule, const QStringList& paths)
{
    // One job with no reader factory; the other fields of FileTallyOptions keep their defaults.
    return tallied({CountRunKind::TextFiles, fileSystem, &rule, {}, 1}, paths);
}

} // namespace

class FileTalliesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;
    PosixFileSystem fileSystem_;

    // Files are named f1.txt, f2.txt and so on in the shared temporary folder. Whatever an earlier
    // data row left at a path, file or folder, is removed first, so each row starts from its own
    // contents.
    QStringList writeFiles(const QList<QByteArray>& contents)
    {
        QStringList paths;
        for (qsizetype k = 0; k < contents.size(); ++k) {
            const QString path = folder_.filePath(u"f%1.txt"_s.arg(k + 1));
            QFile::remove(path);
            QDir(path).removeRecursively();
            if (contents[k] == Folder)
                QDir().mkpath(path);
            QFile file(path);
            // The && order keeps Missing and Folder paths from being opened; any other contents
            // must be written whole, or the test stops.
            if (contents[k] != Missing && contents[k] != Folder &&
                (!file.open(QIODevice::WriteOnly) || file.write(contents[k]) != contents[k].size()))
                qFatal("cannot write the fixture");
            paths << path;
        }
        return paths;
    }

private slots:
    void everyThreadCountGivesTheTalliesOfOneThread_data()
    {
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::addColumn<bool>("byContent"); // else exactly windows-1252

        // One mixed text of five chunks and 300 bytes is shared by several rows, so its boundary
        // straddles recur.
        const QByteArray mixed = mixedUtf8(5 * Chunk + 300, 1);
        QTest::newRow("single-byte page, several files, CR LF across a boundary")
            << QList<QByteArray>{singleByteText(4 * Chunk + 17, 1), singleByteText(100, 2),
                                 singleByteText(Chunk - 1, 3) + "\r\n" + singleByteText(3 * Chunk, 4),
                                 singleByteText(3 * Chunk, 5)}
            << false;
        QTest::newRow("single-byte file of whole chunks, and an empty one")
            << QList<QByteArray>{singleByteText(6 * Chunk, 6), {}, singleByteText(2 * Chunk, 7)} << false;
        QTest::newRow("UTF-8 with characters across chunk and range boundaries")
            << QList<QByteArray>{mixed, mixedUtf8(3 * Chunk, 2), "short \xc3\xa9"} << true;
        QTest::newRow("UTF-8 turning invalid near its end")
            << QList<QByteArray>{mixed + "\xff" + mixedUtf8(500, 3), mixedUtf8(2 * Chunk + 9, 4)} << true;
        QTest::newRow("UTF-8 with a stray continuation byte at a boundary")
            << QList<QByteArray>{mixed.first(2 * Chunk - 1) + "a\x80" + mixed.sliced(2 * Chunk + 1)} << true;
        QTest::newRow("UTF-8 cut short at its end, and invalid at its start")
            << QList<QByteArray>{mixed + "\xe2\x82", "\xa9" + mixed} << true;
        QTest::newRow("single-byte text under the content rule")
            << QList<QByteArray>{singleByteText(3 * Chunk + 5, 8)} << true;
        QTest::newRow("UTF-16 with a mark, UTF-8 with a mark")
            << QList<QByteArray>{utf16WithMark(mixed), "\xef\xbb\xbf" + mixed} << true;
        QTest::newRow("unreadable files among readable ones")
            << QList<QByteArray>{mixed, Missing, Folder, singleByteText(10, 9), Missing} << true;
        QTest::newRow("a file to split after many unreadable ones")
            << QList<QByteArray>(40, Missing) + QList<QByteArray>{mixed, singleByteText(3 * Chunk, 11)} << true;
        QTest::newRow("ties: every character as often as the others")
            << QList<QByteArray>{QByteArray("zyx\xc3\xa9w").repeated(60000), QByteArray("wxyz").repeated(100)} << true;
        QTest::newRow("more than 32,767 distinct characters in one file")
            << QList<QByteArray>{distinctCharacters(33000), mixedUtf8(3 * Chunk, 5)} << true;
        QTest::newRow("32,766 entries fit, one more fails")
            << QList<QByteArray>{distinctCharacters(32765) + distinctCharacters(1), // and the joint space
                                 distinctCharacters(32766) + distinctCharacters(1)}
            << true;
        QTest::newRow("two files that fit, whose one count does not")
            << QList<QByteArray>{distinctCharacters(20000), distinctCharacters(20000, 0x20000)} << true;
        QList<QByteArray> many;
        for (int k = 0; k < 40; ++k)
            many << (k % 7 == 0 ? QByteArray() : mixedUtf8(k * 37 + 1, 10 + static_cast<unsigned>(k)));
        many[20] = mixedUtf8(2 * Chunk + 1, 99);
        QTest::newRow("many small files and one to split") << many << true;
    }

    void everyThreadCountGivesTheTalliesOfOneThread()
    {
        QFETCH(QList<QByteArray>, files);
        QFETCH(bool, byContent);
        const AnsiCodePage page(u"windows-1252"_s);
        const TextEncodingRule rule = byContent ? TextEncodingRule::byContent(page) : TextEncodingRule::exactly(page);
        const QStringList paths = writeFiles(files);
        // The one-thread lines are computed once per row, and each thread count and range size
        // below must reproduce them exactly.
        const QStringList expected = talliedOneByOne(fileSystem_, rule, paths);

        for (const int jobs : {2, 7}) {
            // Ranges of one chunk put a range boundary at every chunk boundary; three chunks
            // mix the two.
            for (const std::int64_t rangeBytes : {std::int64_t(1), 3 * Chunk, std::int64_t(8) << 20}) {
                const FileTallyOptions options{CountRunKind::TextFiles, fileSystem_, &rule, {}, jobs, rangeBytes};
                const QStringList lines = tallied(options, paths);
                if (lines != expected)
                    qWarning("jobs %d, ranges of %lld bytes", jobs, static_cast<long long>(rangeBytes));
                QCOMPARE(lines, expected);
            }
        }
    }

    // Each range of a file counted in ranges is read from an opening of its own; a file that
    // is read whole is opened once to learn its size and read from that opening (once more
    // to look for a byte-order mark where the content decides).
    void largeFilesAreCountedInRangesWhereTheirBytesAllow_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("byContent");
        QTest::addColumn<bool>("inRanges");
        const QByteArray mixed = mixedUtf8(6 * Chunk, 3);
        QTest::newRow("single-byte page") << singleByteText(6 * Chunk, 1) << false << true;
        QTest::newRow("UTF-8 under the content rule") << mixed << true << true;
        QTest::newRow("UTF-8 with a byte-order mark") << "\xef\xbb\xbf" + mixed << true << false;
        QTest::newRow("UTF-16 with a byte-order mark") << utf16WithMark(mixed) << true << false;
        QTest::newRow("no larger than one range") << singleByteText(Chunk, 2) << false << false;
    }

    void largeFilesAreCountedInRangesWhereTheirBytesAllow()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, byContent);
        QFETCH(bool, inRanges);
        const AnsiCodePage page(u"windows-1252"_s);
        const TextEncodingRule rule = byContent ? TextEncodingRule::byContent(page) : TextEncodingRule::exactly(page);
        const QStringList paths = writeFiles({contents});
        const QStringList expected = talliedOneByOne(fileSystem_, rule, paths);

        FaultyFileSystem fileSystem;
        // Two jobs with ranges of one chunk. FaultyFileSystem counts its openings for reading in
        // openingsForReading.
        const FileTallyOptions options{CountRunKind::TextFiles, fileSystem, &rule, {}, 2, Chunk};
        QCOMPARE(tallied(options, paths), expected);
        // One range per started chunk, rounded up: 6*Chunk bytes give 6. Under the exactly rule,
        // that file expects 1 + 6 = 7 openings.
        const int ranges = inRanges ? static_cast<int>((contents.size() + Chunk - 1) / Chunk) : 0;
        QCOMPARE(fileSystem.openingsForReading.load(), (byContent ? 2 : 1) + ranges);
    }

    void documentsAreReadOneReaderEach_data()
    {
        QTest::addColumn<bool>("readerStarts");
        QTest::newRow("readers start") << true;
        QTest::newRow("no reader can be started") << false;
    }

    void documentsAreReadOneReaderEach()
    {
        QFETCH(bool, readerStarts);
        QHash<QString, QString> texts;
        QStringList paths;
        for (int k = 1; k <= 30; ++k) {
            const QString path = u"doc%1.docx"_s.arg(k);
            paths << path;
            // Paths 9, 18 and 27 have no text, so the scripted reader fails on them.
            if (k % 9 != 0) // some cannot be read
                texts.insert(path, QString::fromUtf8(mixedUtf8(k * 101, static_cast<unsigned>(k))) + u"\a\r|\a"_s);
        }
        std::atomic<int> readers = 0;
        // Called once per document, possibly from several worker threads, hence the atomic
        // counter. Returning nullptr stands for a reader that could not be started.
        const auto makeReader = [&]() -> std::unique_ptr<DocumentReader> {
            ++readers;
            return readerStarts ? std::make_unique<ScriptedDocumentReader>(texts) : nullptr;
        };

        QStringList expected;
        CharacterTally all = emptyTallyFor(CountRunKind::Documents);
        for (qsizetype k = 0; k < paths.size(); ++k) {
            // The number is 1-based, as tallyFiles hands it. The expected failure is
            // CannotCreateObject when no reader starts, and the scripted reader's notFound for
            // paths without text.
            FileTally file{static_cast<int>(k + 1), paths[k], emptyTallyFor(CountRunKind::Documents), {}, {}, {}};
            if (!readerStarts)
                file.failure =
                    FailureRecord{errors::CannotCreateObject, Failure::cannotCreateObject().description(), paths[k]};
            else if (texts.contains(paths[k]))
                file.tally.add(texts[paths[k]]);
            else
                file.failure = FailureRecord{ScriptedDocumentReader::notFound().number(),
                                             ScriptedDocumentReader::notFound().description(), paths[k]};
            expected << describe(file);
            all.merge(file.tally);
        }
        expected << describe(all);

        for (const int jobs : {1, 2, 7}) {
            readers = 0;
            const FileTallyOptions options{CountRunKind::Documents, fileSystem_, nullptr, makeReader, jobs};
            QCOMPARE(tallied(options, paths), expected);
            // Each run creates exactly one reader per path, including for documents whose reader
            // fails or cannot be started.
            QCOMPARE(readers.load(), paths.size());
        }
    }

    // The real readers, one per document on each thread, give what they give on one.
    void realDocumentsGiveTheSameTalliesOnEveryThreadCount()
    {
        const QByteArray shared = qgetenv("GLYPHTALLY_SHARED");
        const QDir corpus(QString::fromLocal8Bit(shared) + u"/corpus/word"_s);
        // The test is skipped unless the variable is set and the corpus folder exists.
        if (shared.isEmpty() || !corpus.exists())
            QSKIP("no corpus of real documents (GLYPHTALLY_SHARED/corpus/word)");
        QStringList paths;
        // Files are sorted by name, so both runs see the same order.
        for (const QString& name : corpus.entryList(QDir::Files, QDir::Name))
            paths << corpus.filePath(name);
        const AnsiCodePage page(u"windows-1252"_s);
        const auto makeReader = [&page] { return std::make_unique<NativeDocumentReader>(page); };
        const QStringList expected = tallied({CountRunKind::Documents, fileSystem_, nullptr, makeReader, 1}, paths);
        // More than half the documents must have no failure; otherwise, equality could hold over
        // failures alone.
        QVERIFY(expected.filter(u" [-] "_s).size() > paths.size() / 2); // most are read
        QCOMPARE(tallied({CountRunKind::Documents, fileSystem_, nullptr, makeReader, 3}, paths), expected);
    }

    void aFailureOfTheReceiverStopsTheRun()
    {
        const QStringList paths = writeFiles(QList<QByteArray>(50, "abc"));
        const TextEncodingRule rule = TextEncodingRule::exactly(AnsiCodePage(u"windows-1252"_s));
        for (const int jobs : {1, 3}) {
            int handed = 0;
            const FileTallyOptions options{CountRunKind::TextFiles, fileSystem_, &rule, {}, jobs};
            // The receiver checks that files arrive numbered 1, 2, 3 and so on even with three
            // jobs, and it throws diskFull on the fifth.
            QVERIFY_THROWS_EXCEPTION(Failure, tallyFiles(options, paths, [&](FileTally& file) {
                                         ++handed;
                                         QCOMPARE(file.number, handed);
                                         if (handed == 5)
                                             throw Failure::diskFull();
                                     }));
            // Exactly five calls are made: no file is handed after the receiver throws.
            QCOMPARE(handed, 5);
        }
    }
};

QTEST_GUILESS_MAIN(FileTalliesTest)
#include "tst_filetallies.moc"
