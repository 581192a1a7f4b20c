#include "cli/CounterOptions.h"
#include "cli/HeadlessCounter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace glyphtally;
using namespace Qt::StringLiterals;

namespace {

struct Outcome
{
    int exitCode = -1;
    QByteArray output; // empty when nothing was written

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

char* toString(const Outcome& outcome)
{
    return QTest::toString(u"exit %1, %2 bytes: %3"_s.arg(outcome.exitCode)
                               .arg(outcome.output.size())
                               .arg(QString::fromLatin1(outcome.output.left(120).toPercentEncoding())));
}

// The files of one case, made in a folder from a seeded generator.
class Corpus
{
public:
    Corpus(const QString& folder, quint32 seed) : folder_(folder), random_(seed) {}

    QString file(const QByteArray& bytes)
    {
        const QString path = QDir(folder_).filePath(u"f%1.txt"_s.arg(files_.size(), 2, 10, QChar(u'0')));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write the corpus");
        files_ << path;
        return path;
    }

    // length characters drawn from alphabet, few enough kinds to give ties.
    QString text(const QString& alphabet, int length)
    {
        const QList<uint> characters = alphabet.toUcs4();
        QString text;
        for (int k = 0; k < length; ++k) {
            const char32_t c = characters[random_.bounded(characters.size())];
            text += QString::fromUcs4(&c, 1);
        }
        return text;
    }

    QByteArray bytes(int length, int low)
    {
        QByteArray bytes;
        for (int k = 0; k < length; ++k)
            bytes += char(low + int(random_.bounded(256 - low)));
        return bytes;
    }

    // count characters none of which another call gives, from start on.
    static QString distinct(char32_t start, int count)
    {
        QString text;
        for (char32_t c = start; c < start + char32_t(count); ++c)
            text += QString::fromUcs4(&c, 1);
        return text;
    }

    void missing() { files_ << QDir(folder_).filePath(u"missing.txt"_s); }

    const QStringList& files() const { return files_; }

private:
    QString folder_;
    QRandomGenerator random_;
    QStringList files_;
};

using MakeCorpus = std::function<void(Corpus&)>;

const QString Mixed = u"aab\u00E9\u00E9\u0416\u4E2D\U0001F600 \r\n"_s;

QByteArray utf16WithMark(const QString& text)
{
    return QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

} // namespace

// The counter run in this process, the rows into files; the locale is UTF-8 so that each
// text file is read in its own encoding.
class CountIdentityTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;
    int runs_ = 0;

    QString scratchPath(const QString& suffix) { return folder_.filePath(u"run%1.%2"_s.arg(++runs_).arg(suffix)); }

    static Outcome outcomeOf(int exitCode, const QString& output)
    {
        QFile file(output);
        return {exitCode, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()};
    }

    static CounterOptions parsed(const QStringList& command, const QStringList& arguments)
    {
        try {
            return parseCommandLine(command + arguments, true).options;
        } catch (const UsageFault&) {
            qFatal("the test's command line is wrong");
        }
    }

    Outcome count(const QStringList& options, const QStringList& files, int jobs, std::optional<std::int64_t> range)
    {
        CounterOptions counter = parsed({u"--count"_s}, options + files);
        counter.jobs = jobs;
        counter.rangeBytes = range;
        counter.output = scratchPath(u"rows"_s);
        return outcomeOf(runCount(counter), *counter.output);
    }

    // Each shard a run of its own (an empty folder where the list runs out), then the merge.
    Outcome partialThenMerge(const QStringList& countOptions, const QStringList& rowOptions, const QStringList& files,
                             int shards)
    {
        QStringList partials;
        for (int shard = 0; shard < shards; ++shard) {
            const qsizetype from = files.size() * shard / shards, to = files.size() * (shard + 1) / shards;
            QStringList paths = files.mid(from, to - from);
            if (paths.isEmpty()) {
                paths << scratchPath(u"empty"_s);
                QDir().mkpath(paths.front());
            }
            CounterOptions counter = parsed({u"--count"_s}, countOptions + QStringList{u"--partial"_s} + paths);
            counter.jobs = 2;
            counter.rangeBytes = 1;
            counter.output = scratchPath(u"partial"_s);
            runCount(counter);
            partials << *counter.output;
        }
        CounterOptions merge = parsed({u"--merge"_s}, rowOptions + partials);
        merge.output = scratchPath(u"rows"_s);
        return outcomeOf(runMerge(merge), *merge.output);
    }

private slots:
    void initTestCase()
    {
        qputenv("LC_ALL", "C.UTF-8");
        QVERIFY(folder_.isValid());
    }

    void everyWayGivesTheSameBytes_data()
    {
        QTest::addColumn<MakeCorpus>("makeCorpus");
        QTest::addColumn<QStringList>("countOptions");
        QTest::addColumn<QStringList>("rowOptions");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("rows"); // none when the count fails as a whole

        // UTF-8 with characters of every length, windows-1252, UTF-16 with its mark, a file
        // valid UTF-8 until late (read again in the fallback page), one that cannot be read,
        // and one large enough to be cut into many ranges, its characters across the joints.
        const MakeCorpus encodings = [](Corpus& corpus) {
            corpus.file(corpus.text(Mixed, 3000).toUtf8());
            corpus.file(corpus.bytes(5000, 0x20));
            corpus.file(utf16WithMark(corpus.text(Mixed, 2000)));
            corpus.file(corpus.text(Mixed, 70000).toUtf8() + "\xFF" + corpus.text(u"xyz"_s, 10).toUtf8());
            corpus.missing();
            corpus.file(corpus.text(Mixed, 150000).toUtf8());
            corpus.file(corpus.text(u"\u00E9\u0416\u4E2D"_s, 40000).toUtf8());
        };
        // Many short files over a few letters: equal counts everywhere.
        const MakeCorpus ties = [](Corpus& corpus) {
            for (int k = 0; k < 9; ++k)
                corpus.file(corpus.text(u"abcdeab \u00E9"_s, 1 + k * 3).toUtf8());
            corpus.file({});
            corpus.file("   \r\n");
        };
        // Three files of 12,000 new characters each: no file fills the table, all of them do.
        const MakeCorpus fullTogether = [](Corpus& corpus) {
            for (int k = 0; k < 3; ++k)
                corpus.file(Corpus::distinct(0x4E00 + char32_t(k) * 12000, 12000).toUtf8());
        };
        // One file fills the table and goes on; the others are counted alike.
        const MakeCorpus fullInOneFile = [](Corpus& corpus) {
            corpus.file(corpus.text(Mixed, 100).toUtf8());
            corpus.file(Corpus::distinct(0x4E00, 32767).toUtf8() + "a");
            corpus.file(corpus.text(Mixed, 100).toUtf8());
        };

        const QStringList separate{u"--separate"_s};
        QTest::newRow("encodings, one count") << encodings << QStringList{} << QStringList{} << 1 << true;
        QTest::newRow("encodings, separate, csv in UTF-16")
            << encodings << separate << QStringList{u"--format"_s, u"csv"_s, u"--encoding"_s, u"UTF-16"_s} << 1 << true;
        QTest::newRow("ties, one count") << ties << QStringList{} << QStringList{} << 0 << true;
        QTest::newRow("ties, separate, json") << ties << separate << QStringList{u"--format"_s, u"json"_s} << 0 << true;
        QTest::newRow("ties, word run") << ties << QStringList{u"--word"_s} << QStringList{} << 0 << true;
        QTest::newRow("ties, word run, separate")
            << ties << QStringList{u"--word"_s, u"--separate"_s} << QStringList{} << 0 << true;
        QTest::newRow("a table full only together") << fullTogether << QStringList{} << QStringList{} << 1 << false;
        QTest::newRow("a table full only together, separate") << fullTogether << separate << QStringList{} << 0 << true;
        QTest::newRow("a table full in one file") << fullInOneFile << QStringList{} << QStringList{} << 1 << false;
        QTest::newRow("a table full in one file, separate") << fullInOneFile << separate << QStringList{} << 1 << false;
    }

    void everyWayGivesTheSameBytes()
    {
        QFETCH(MakeCorpus, makeCorpus);
        QFETCH(QStringList, countOptions);
        QFETCH(QStringList, rowOptions);
        QFETCH(int, exitCode);
        QFETCH(bool, rows);
        const QString where = scratchPath(u"corpus"_s);
        QVERIFY(QDir().mkpath(where));
        Corpus corpus(where, quint32(qHash(QString::fromUtf8(QTest::currentDataTag()))));
        makeCorpus(corpus);

        const QStringList options = countOptions + rowOptions;
        const Outcome single = count(options, corpus.files(), 1, std::nullopt);
        QCOMPARE(single.exitCode, exitCode);
        QCOMPARE(!single.output.isEmpty(), rows);
        QCOMPARE(count(options, corpus.files(), 2, std::nullopt), single);
        QCOMPARE(count(options, corpus.files(), 2, 1), single);
        QCOMPARE(count(options, corpus.files(), 7, 1), single);
        for (const int shards : {1, 2, 5})
            QCOMPARE(partialThenMerge(countOptions, rowOptions, corpus.files(), shards), single);
    }
};

QTEST_GUILESS_MAIN(CountIdentityTest)
#include "tst_countidentity.moc"
