// The two front ends over the same corpus: the window's run, its rows saved with "Save
// Results As Text File", against glyphtally --count over the same list, byte for byte, with
// the same files found unreadable. Both drive the engine's one count run; this holds them to
// it whatever either does around it (threads, the window's event handling, the saving).

#include "documents/NativeDocumentReader.h"
#include "fakes/WindowOverFakes.h"
#include "platform/CodePageSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

enum class Kind { Text, Word };

struct Outcome
{
    QByteArray rows;
    int unreadable = 0;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

char* toString(const Outcome& outcome)
{
    return QTest::toString(u"%1 unreadable, %2 bytes: %3"_s.arg(outcome.unreadable)
                               .arg(outcome.rows.size())
                               .arg(QString::fromLatin1(outcome.rows.left(160).toPercentEncoding())));
}

// A list of files made from a seeded generator: UTF-8 with and without a mark, UTF-16,
// windows-1252 bytes, a file that stops being UTF-8 far in, one large enough to be read in
// ranges, an empty file, line breaks, ties, and a path with no file behind it. (A folder
// would be walked by the counter and read as a file by the window.)
QStringList makeCorpus(const QString& folder, quint32 seed)
{
    QRandomGenerator random(seed);
    const QString alphabet = u"aabbcc  \r\n\u00e9\u20ac\u4e2d\U0001F600\t,"_s;
    const QList<uint> characters = alphabet.toUcs4();
    const auto text = [&](int length) {
        QString result;
        for (int k = 0; k < length; ++k) {
            const char32_t c = characters[random.bounded(characters.size())];
            result += QString::fromUcs4(&c, 1);
        }
        return result;
    };
    QStringList paths;
    const auto write = [&](const QByteArray& bytes) {
        const QString path = QDir(folder).filePath(u"f%1.txt"_s.arg(paths.size(), 2, 10, QChar(u'0')));
        writeFixture(path, bytes);
        paths << path;
    };
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    write(text(300).toUtf8());
    write("\xef\xbb\xbf" + text(200).toUtf8());
    write(utf16.encode(text(150)));
    write("caf\xe9 cr\xe8me \x80\x81 na\xefve\r\n");
    write(QByteArray());
    write(text(100).toUtf8() + QByteArray(200000, 'x') + "\xff" + text(50).toUtf8());
    paths << QDir(folder).filePath(u"missing.txt"_s);
    write(QByteArray("aab ").repeated(3 << 20) + text(400).toUtf8());
    for (int k = 0; k < 12; ++k)
        write(text(random.bounded(1, 500)).toUtf8());
    return paths;
}

} // namespace

class FrontEndsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir corpusFolder_;
    QStringList corpus_;

    // The window's run over the list, saved as the text file.
    Outcome countInWindow(Kind kind, CountMode mode, int jobs)
    {
        TestServices ts;
        ts.countJobs = jobs;
        ts.makeDocumentReader = [&ts] {
            return std::make_unique<NativeDocumentReader>(configuredEightBitCodePage(ts.settings));
        };
        MainWindow form(ts.services());
        form.startUp();
        if (mode == CountMode::SeparateCountsPerFile)
            findControl<QRadioButton>(form, u"Option1"_s)->setChecked(true);
        form.fileList().addItems(corpus_);
        findControl<QPushButton>(form, kind == Kind::Text ? u"PushButton4"_s : u"PushButton7"_s)->click();
        if (!QTest::qWaitFor([&] { return !form.isCounting(); }, 120000))
            qFatal("the run did not end");
        Outcome outcome;
        for (const MessageRequest& request : ts.messages.requests())
            outcome.unreadable += request.icon == MessageIcon::Exclamation;

        QTemporaryDir saved;
        const QString name = saved.filePath(u"rows.txt"_s);
        ts.fileDialogs.queueSaveName(name);
        findControl<QPushButton>(form, u"PushButton6"_s)->click();
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the window saved nothing");
        outcome.rows = file.readAll();
        return outcome;
    }

    // glyphtally --count over the same list.
    Outcome countHeadless(Kind kind, CountMode mode, int jobs)
    {
        QProcess process;
        QStringList arguments{u"--count"_s, u"--jobs"_s, QString::number(jobs)};
        if (kind == Kind::Word)
            arguments << u"--word"_s;
        if (mode == CountMode::SeparateCountsPerFile)
            arguments << u"--separate"_s;
        process.start(QStringLiteral(GLYPHTALLY_EXECUTABLE), arguments + corpus_);
        if (!process.waitForFinished(120000))
            qFatal("the counter did not finish");
        const QStringList errors =
            QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        return {process.readAllStandardOutput(), static_cast<int>(errors.size())};
    }

private slots:
    void initTestCase()
    {
        // The system page both write their rows in: UTF-8, each file read in its own encoding.
        qputenv("LC_ALL", "C.UTF-8");
        corpus_ = makeCorpus(corpusFolder_.path(), 21);
    }

    void theWindowAndTheCounterGiveTheSameRows_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<CountMode>("mode");
        QTest::addColumn<int>("jobs");
        for (const Kind kind : {Kind::Text, Kind::Word}) {
            for (const CountMode mode : {CountMode::OneCountForAllFiles, CountMode::SeparateCountsPerFile}) {
                for (const int jobs : {1, 3}) {
                    QTest::addRow("%s, %s, %d threads", kind == Kind::Text ? "text" : "word",
                                  mode == CountMode::OneCountForAllFiles ? "one count" : "separate counts", jobs)
                        << kind << mode << jobs;
                }
            }
        }
    }

    void theWindowAndTheCounterGiveTheSameRows()
    {
        QFETCH(Kind, kind);
        QFETCH(CountMode, mode);
        QFETCH(int, jobs);
        const Outcome counter = countHeadless(kind, mode, jobs);
        QVERIFY(!counter.rows.isEmpty());
        QCOMPARE(counter.unreadable, 1);
        QCOMPARE(countInWindow(kind, mode, jobs), counter);
    }
};

QTEST_MAIN(FrontEndsTest)
#include "tst_frontends.moc"
