/*
 * Round-trips counts through the partial count format: PartialCountWriter takes files and tallies
 * as a CountConsumer and writes a file through CountOutput::streamed, and PartialCountReader reads
 * that file back into a RecordingConsumer. The reader's kind() comes before readCount, which needs
 * a scratch tally made for that kind. Tallies are compared through describe(), which turns both
 * their entries and an overflow failure into text, so a restored tally must match its original
 * both in order and in failing. Other tests cut, flip or change bytes of written files and check
 * each refusal, and feed CharacterTally::restore snapshots that no tally gives.
 */
#include "cli/CountOutput.h"
#include "cli/PartialCount.h"
#include "counting/CharacterTally.h"
#include "counting/FileTallies.h"
#include "platform/Failure.h"
#include "platform/native/PosixFileSystem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace glyphtally;
using namespace Qt::StringLiterals;

namespace {

using Feed = std::function<void(CharacterTally&)>;

// What a tally says, overflow included, as text to compare.
QString describe(const CharacterTally& tally)
{
    // entries() may throw a Failure; its description becomes the text, so an overflow compares
    // like any other result.
    try {
        QString text;
        // Each entry as hex character, = and count, in the tally's own order: a tally of aa reads
        // 61=2 with a trailing space.
        for (const auto& entry : tally.entries())
            text += QString::number(entry.character, 16) + u'=' + QString::number(entry.count) + u' ';
        return text;
    } catch (const Failure& failure) {
        return failure.description();
    }
}

// count consecutive UTF-16 units from 0x4E00; for the counts used here they stay below the
// surrogates, so each is a character of its own.
QString distinctUnits(int count)
{
    QString text;
    for (int k = 0; k < count; ++k)
        text += QChar(char16_t(0x4E00 + k));
    return text;
}

// Takes down what a partial count hands on.
class RecordingConsumer final : public CountConsumer
{
public:
    void addFile(const CountedFile& file) override
    {
        // A file becomes one line with its path and, for an unreadable file, its failure number
        // and description.
        calls << u"file "_s + file.path +
                     (file.unreadable ? u" unreadable: "_s + QString::number(file.unreadable->number) + u' ' +
                                            file.unreadable->description
                                      : QString());
    }
    void addTally(const CharacterTally& tally) override
    {
        calls << u"tally "_s + describe(tally);
        // Tallies are kept as well, so the restored one can be merged later.
        tallies.push_back(tally);
    }
    void finish() override {}

    QStringList calls;
    std::vector<CharacterTally> tallies;
};

} // namespace

// Lets a snapshot serve as a test data column.
Q_DECLARE_METATYPE(CharacterTally::Snapshot)

class PartialCountTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;
    PosixFileSystem fileSystem_;

    QString write(const PartialCountKind& kind, const std::function<void(CountConsumer&)>& feed,
                  const QString& name = u"shard.partial"_s)
    {
        // Writes one partial count of the given kind into the test folder: the writer starts from
        // an empty tally for the kind's run, feed makes the consumer calls, and commit comes after
        // finish, so the file holds the finished count.
        const QString path = folder_.filePath(name);
        const auto output = CountOutput::streamed(fileSystem_, path);
        PartialCountWriter writer(kind, emptyTallyFor(kind.run), *output);
        feed(writer);
        writer.finish();
        output->commit();
        return path;
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the partial count");
        return file.readAll();
    }

    QString rewrite(const QByteArray& bytes)
    {
        // Every rewrite goes to the same changed.partial, replacing what the last one wrote, so
        // every refusal message names that file.
        const QString path = folder_.filePath(u"changed.partial"_s);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the partial count");
        return path;
    }

    // The reader's verdict on a file: the calls it made, or its refusal.
    QString verdictOn(const QString& path, RecordingConsumer& consumer, bool* usage = nullptr)
    {
        try {
            PartialCountReader reader(fileSystem_, path);
            // The scratch tally is made for the run the reader found in the file, so kind() is
            // read before readCount.
            CharacterTally scratch = emptyTallyFor(reader.kind().run);
            reader.readCount(consumer, scratch);
            // An empty verdict means the file was read without refusal.
            return {};
        } catch (const PartialCountError& error) {
            // usage is set only on refusal, so callers preset it to the opposite of what they
            // expect.
            if (usage)
                *usage = error.usage;
            return error.message;
        }
    }

    static PartialCountKind textKind(CountMode mode)
    {
        // A text-file kind with the given mode and windows-1252 in both page fields; only the mode
        // differs between tests.
        return {CountRunKind::TextFiles, mode, u"windows-1252"_s, true, u"windows-1252"_s};
    }

private slots:
    // A tally read back merges into a count as the tally itself does: the same entries in
    // the same order, and "Overflow" exactly where the original would fail.
    void aTallyReadBackMergesAsTheOriginal_data()
    {
        QTest::addColumn<Feed>("feed");
        QTest::newRow("empty") << Feed([](CharacterTally&) {});
        QTest::newRow("text with pairs and a lone surrogate")
            << Feed([](CharacterTally& t) { t.add(u"ab\U0001F600a\xD800 b\r\n"_s); });
        QTest::newRow("UTF-8 bytes") << Feed(
            [](CharacterTally& t) { t.addUtf8("caf\xC3\xA9 \xE4\xB8\xAD\xF0\x9F\x98\x80"); });
        QTest::newRow("removed units last") << Feed([](CharacterTally& t) { t.add(u"xy\r\n\r\n"_s); });
        // 5 << 32 is 21474836480 occurrences, more than 32 bits hold.
        QTest::newRow("a count past 32 bits") << Feed([](CharacterTally& t) { t.addRun(u'x', std::int64_t(5) << 32); });
        QTest::newRow("a full table") << Feed([](CharacterTally& t) { t.add(distinctUnits(32767)); });
        // The first unit again adds an occurrence, not a new character, to the full table.
        QTest::newRow("a full table and one unit more")
            << Feed([](CharacterTally& t) { t.add(distinctUnits(32767) + u"\u4E00"_s); });
        QTest::newRow("a full table and a removed unit") << Feed([](CharacterTally& t) {
            t.add(distinctUnits(32767));
            t.addRun(u'\n', 3);
        });
    }

    void aTallyReadBackMergesAsTheOriginal()
    {
        QFETCH(Feed, feed);
        CharacterTally original = emptyTallyFor(CountRunKind::TextFiles);
        feed(original);
        // Written as a separate count of one file, so the tally passes through the format on its
        // own.
        const QString path = write(textKind(CountMode::SeparateCountsPerFile), [&](CountConsumer& writer) {
            writer.addFile({u"a.txt"_s, std::nullopt});
            writer.addTally(original);
        });
        RecordingConsumer consumer;
        QCOMPARE(verdictOn(path, consumer), QString());
        QCOMPARE(consumer.tallies.size(), std::size_t(1));
        const CharacterTally& restored = consumer.tallies.front();
        // Entries and any overflow read back the same.
        QCOMPARE(describe(restored), describe(original));

        // Merged before and after other text, as shards of one count are.
        for (const QString& other : {u"zz\u4E00"_s, u"\u4E01q"_s}) {
            CharacterTally viaOriginal = emptyTallyFor(CountRunKind::TextFiles);
            CharacterTally viaRestored = emptyTallyFor(CountRunKind::TextFiles);
            viaOriginal.add(other);
            viaRestored.add(other);
            viaOriginal.merge(original);
            viaRestored.merge(restored);
            viaOriginal.add(other);
            viaRestored.add(other);
            QCOMPARE(describe(viaRestored), describe(viaOriginal));
        }
    }

    // Files and tallies come back in the order and the grouping they were written in.
    void theRecordsComeBackInOrder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("calls");
        // Separate counts pair each file with its own tally, the unreadable one with an empty
        // tally; one count lists every file and then a single tally of them all, aa and b giving
        // 61=2 62=1.
        QTest::newRow("separate counts")
            << int(CountMode::SeparateCountsPerFile)
            << QStringList{u"file a.txt"_s, u"tally 61=2 "_s, u"file gone.txt unreadable: 53 File not found"_s,
                           u"tally "_s,     u"file b.txt"_s,  u"tally 62=1 "_s};
        QTest::newRow("one count") << int(CountMode::OneCountForAllFiles)
                                   << QStringList{u"file a.txt"_s, u"file gone.txt unreadable: 53 File not found"_s,
                                                  u"file b.txt"_s, u"tally 61=2 62=1 "_s};
    }

    void theRecordsComeBackInOrder()
    {
        // The mode travels as an int and is cast back for the kind.
        QFETCH(int, mode);
        QFETCH(QStringList, calls);
        const QString path = write(textKind(CountMode(mode)), [](CountConsumer& writer) {
            const auto tallyOf = [](const QString& text) {
                CharacterTally tally = emptyTallyFor(CountRunKind::TextFiles);
                tally.add(text);
                return tally;
            };
            writer.addFile({u"a.txt"_s, std::nullopt});
            writer.addTally(tallyOf(u"aa"_s));
            writer.addFile({u"gone.txt"_s, FailureRecord{53, u"File not found"_s, u"gone.txt"_s}});
            // The unreadable file still gets its tally, here an empty one.
            writer.addTally(tallyOf({}));
            writer.addFile({u"b.txt"_s, std::nullopt});
            writer.addTally(tallyOf(u"b"_s));
        });
        RecordingConsumer consumer;
        QCOMPARE(verdictOn(path, consumer), QString());
        QCOMPARE(consumer.calls, calls);
    }

    // However a file is cut short or damaged, the reader refuses it with the file's name.
    void aCutOrDamagedFileIsRefused()
    {
        const QString path = write(textKind(CountMode::SeparateCountsPerFile), [](CountConsumer& writer) {
            CharacterTally tally = emptyTallyFor(CountRunKind::TextFiles);
            tally.add(u"some text \U0001F600"_s);
            writer.addFile({u"a.txt"_s, std::nullopt});
            writer.addTally(tally);
        });
        const QByteArray whole = bytesOf(path);
        // Every prefix of the file, from no bytes up to all but the last, must be refused with the
        // file's path first.
        for (qsizetype size = 0; size < whole.size(); ++size) {
            RecordingConsumer consumer;
            const QString verdict = verdictOn(rewrite(whole.first(size)), consumer);
            QVERIFY2(verdict.startsWith(folder_.filePath(u"changed.partial: "_s)), qPrintable(verdict));
        }
        // Flipping one bit of each byte from offset 12 on must give a damaged or a truncated
        // refusal, never a usage one; the bytes before it, among them byte 8 that refusals reads
        // as the version, are not flipped.
        for (qsizetype at = 12; at < whole.size(); ++at) {
            QByteArray damaged = whole;
            damaged[at] = char(damaged[at] ^ 0x10);
            RecordingConsumer consumer;
            // Starts true, so the check below fails unless a refusal set it false.
            bool usage = true;
            const QString verdict = verdictOn(rewrite(damaged), consumer, &usage);
            // A damaged length reads as a file cut short.
            QVERIFY2(verdict.contains(u"damaged partial count"_s) || verdict.contains(u"truncated partial count"_s),
                     qPrintable(verdict));
            QVERIFY(!usage);
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("change"); // what becomes of the file's bytes
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("usage");
        QTest::newRow("not a partial count") << QByteArray("text") << u"not a partial count"_s << true;
        QTest::newRow("another version") << QByteArray("version 2")
                                         << u"partial count of format version 2; this glyphtally reads version 1"_s
                                         << true;
        QTest::newRow("bytes after its end")
            << QByteArray("trailing") << u"damaged partial count (bytes after its end)"_s << false;
    }

    void refusals()
    {
        QFETCH(QByteArray, change);
        QFETCH(QString, message);
        QFETCH(bool, usage);
        // An empty one-count partial is the base that each change works on.
        QByteArray bytes = bytesOf(write(textKind(CountMode::OneCountForAllFiles), [](CountConsumer&) {}));
        // text replaces the file with rows of a results file, byte 8 set to 2 reads as format
        // version 2, and anything else adds one byte after the end.
        if (change == "text")
            bytes = "e\t4\r\n";
        else if (change == "version 2")
            bytes[8] = 2;
        else
            bytes += "\n";
        RecordingConsumer consumer;
        // Preset to the opposite of the expectation, so the last check proves the reader set it.
        bool refusedForUsage = !usage;
        QCOMPARE(verdictOn(rewrite(bytes), consumer, &refusedForUsage),
                 folder_.filePath(u"changed.partial: "_s) + message);
        QCOMPARE(refusedForUsage, usage);
    }

    // A snapshot that no tally gives is refused rather than trusted.
    void anUnsoundSnapshotIsNotRestored_data()
    {
        using Snapshot = CharacterTally::Snapshot;
        QTest::addColumn<Snapshot>("snapshot");
        // Each row breaks the one rule its name gives.
        QTest::newRow("a character twice") << Snapshot{{{U'a', 1, 0}, {U'a', 1, 1}}, 2, 1};
        QTest::newRow("positions not rising") << Snapshot{{{U'a', 1, 1}, {U'b', 1, 0}}, 2, 1};
        QTest::newRow("a removed unit") << Snapshot{{{U'\n', 1, 0}}, 1, 0};
        QTest::newRow("no count") << Snapshot{{{U'a', 0, 0}}, 1, 0};
        QTest::newRow("beyond U+10FFFF") << Snapshot{{{char32_t(0x110000), 1, 0}}, 1, 0};
        QTest::newRow("a position past the last counted") << Snapshot{{{U'a', 1, 3}}, 4, 2};
        QTest::newRow("the last counted past the length") << Snapshot{{{U'a', 1, 0}}, 1, 1};
    }

    void anUnsoundSnapshotIsNotRestored()
    {
        QFETCH(CharacterTally::Snapshot, snapshot);
        CharacterTally tally = emptyTallyFor(CountRunKind::TextFiles);
        tally.add(u"left over"_s);
        // restore refuses the snapshot, and the tally it was called on is left empty instead of
        // keeping the entries of left over.
        QVERIFY(!tally.restore(snapshot));
        QVERIFY(tally.isEmpty());
    }
};

QTEST_GUILESS_MAIN(PartialCountTest)
#include "tst_partialcount.moc"
