/*
 * Tests the three export formats of ResultsFormatter and the counter program that uses them. The
 * local format helper builds a document the way a writer would: the begin text, each run's rows
 * with runJoint only between runs that produced rows, then end, which is told whether no row was
 * written. Fixed runs cover one count and separate counts, with a count at the 32-bit maximum,
 * commas, quotes, a tab, a file holding only spaces and the empty-text marker. Further cases check
 * JSON escaping against the target code page, empty tables, the program's CSV output in UTF-8 and
 * its rejection of an unknown format.
 */
#include "counting/FrequencyTable.h"
#include "output/ResultsFormats.h"
#include "platform/AnsiCodePage.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// The rows of one file (none in one count): its ordered table.
struct Run
{
    QString file;
    FrequencyTable table;
};
using Runs = std::vector<Run>;

// A run that yields no rows is skipped without a joint, so joints only sit between runs that wrote
// something; end gets true when nothing was written at all.
QString format(ResultsFormat kind, CountMode mode, const Runs& runs, const AnsiCodePage& target = AnsiCodePage())
{
    const ResultsFormatter formatter(kind, mode, target);
    QString text = formatter.begin();
    bool anyRows = false;
    for (const Run& run : runs) {
        QString rows;
        formatter.appendRows(rows, run.table, run.file);
        if (rows.isEmpty())
            continue;
        if (anyRows)
            text += formatter.runJoint();
        text += rows;
        anyRows = true;
    }
    return text + formatter.end(!anyRows);
}

// The space is never a row; a file with nothing else adds none.
const Runs OneCount{{{}, {{{U'e', 2147483647}, {U' ', 9}, {U',', 7}, {U'"', 3}}}}};
// The first path holds a comma and a space, so CSV must quote it. The spaces-only file adds no
// row. The marker row prints -1 as its character and count, and JSON gives it a null code point.
const Runs Separate{{u"/tmp/a, b.txt"_s, {{{U'\t', 2}}}},
                    {u"/tmp/spaces.txt"_s, {{{U' ', 4}}}},
                    {u"/tmp/c.txt"_s, {{{EmptyTextMark, -1}}}}};

} // namespace

class ResultsFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void threeFormats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QString>("expected");
        // TSV has no title row, unlike CSV, and writes the count at the 32-bit maximum in full.
        QTest::newRow("tsv is the results file")
            << int(ResultsFormat::Tsv) << false << u"e\t2147483647\r\n,\t7\r\n\"\t3\r\n"_s;
        // A quote inside a quoted CSV field is doubled, so the quote character becomes four quotes
        // in a row.
        QTest::newRow("csv quotes commas and quotes")
            << int(ResultsFormat::Csv) << false << u"Character,Count\r\ne,2147483647\r\n\",\",7\r\n\"\"\"\",3\r\n"_s;
        QTest::newRow("csv in separate counts")
            << int(ResultsFormat::Csv) << true
            << u"Filename,Character,Count\r\n\"/tmp/a, b.txt\",\t,2\r\n/tmp/c.txt,-1,-1\r\n"_s;
        QTest::newRow("json") << int(ResultsFormat::Json) << false
                              << u"[\n  {\"character\": \"e\", \"codePoint\": 101, \"count\": 2147483647},\n"
                                 u"  {\"character\": \",\", \"codePoint\": 44, \"count\": 7},\n"
                                 u"  {\"character\": \"\\\"\", \"codePoint\": 34, \"count\": 3}\n]\n"_s;
        QTest::newRow("json in separate counts, with the empty-text marker")
            << int(ResultsFormat::Json) << true
            << u"[\n  {\"file\": \"/tmp/a, b.txt\", \"character\": \"\\u0009\", \"codePoint\": 9, \"count\": 2},\n"
               u"  {\"file\": \"/tmp/c.txt\", \"character\": \"-1\", \"codePoint\": null, \"count\": -1}\n]\n"_s;
    }

    void threeFormats()
    {
        QFETCH(int, kind);
        QFETCH(bool, separate);
        QFETCH(QString, expected);
        const CountMode mode = separate ? CountMode::SeparateCountsPerFile : CountMode::OneCountForAllFiles;
        QCOMPARE(format(ResultsFormat(kind), mode, separate ? Separate : OneCount), expected);
    }

    void jsonEscapesWhatTheEncodingCannotHold()
    {
        const Runs rows{{{}, {{{U'Ж', 1}, {char32_t(0xD83D), 1}, {U'é', 1}, {U'€', 1}, {U'汉', 1}}}}};
        const QString text = format(ResultsFormat::Json, CountMode::OneCountForAllFiles, rows);
        QVERIFY(text.contains(u"\"\\u0416\""_s));
        QVERIFY(text.contains(u"\"\\ud83d\""_s));
        QVERIFY(text.contains(u"\"é\""_s));
        QVERIFY(text.contains(u"\"€\""_s));
        QVERIFY(text.contains(u"\"\\u6c49\""_s));
        // UTF-8 holds every character, however many bytes it takes; only the lone surrogate
        // is escaped.
        const QString utf8 =
            format(ResultsFormat::Json, CountMode::OneCountForAllFiles, rows, AnsiCodePage(u"UTF-8"_s));
        QVERIFY(utf8.contains(u"\"Ж\""_s));
        QVERIFY(utf8.contains(u"\"€\""_s));
        QVERIFY(utf8.contains(u"\"汉\""_s));
        QVERIFY(utf8.contains(u"\"\\ud83d\""_s));
    }

    void anEmptyTableIsAnEmptyArray()
    {
        // An empty JSON document is still a closed array, while empty TSV is empty text.
        QCOMPARE(format(ResultsFormat::Json, CountMode::OneCountForAllFiles, {}), u"[]\n"_s);
        QCOMPARE(format(ResultsFormat::Tsv, CountMode::OneCountForAllFiles, {}), QString());
    }

    void theCounterWritesEachFormatInTheChosenEncoding()
    {
        QTemporaryDir dir;
        QFile input(dir.filePath(u"in.txt"_s));
        QVERIFY(input.open(QIODevice::WriteOnly));
        // The bytes are written raw, so the counter must decode them itself; the expected output
        // gives two of one character and one comma, written as UTF-8 with the comma quoted.
        input.write("\xe9\xe9,");
        input.close();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // XDG_CONFIG_HOME points into the temporary directory, so the counter's configuration is
        // looked up there instead of in the user's own folders.
        environment.insert(u"XDG_CONFIG_HOME"_s, dir.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(GLYPHTALLY_EXECUTABLE),
                      {u"--count"_s, u"--format"_s, u"csv"_s, u"--encoding"_s, u"UTF-8"_s, input.fileName()});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput(), QByteArray("Character,Count\r\n\xc3\xa9,2\r\n\",\",1\r\n"));

        process.start(QStringLiteral(GLYPHTALLY_EXECUTABLE), {u"--count"_s, u"--format"_s, u"xml"_s, input.fileName()});
        QVERIFY(process.waitForFinished(30000));
        // An unknown format is a usage error: exit code 2 and a message naming the allowed
        // formats.
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(
            process.readAllStandardError().startsWith("glyphtally: --format: 'xml' is not one of tsv, csv, json\n"));
    }
};

QTEST_GUILESS_MAIN(ResultsFormatsTest)
#include "tst_resultsformats.moc"
