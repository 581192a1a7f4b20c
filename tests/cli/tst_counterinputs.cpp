// Where the counter's paths come from besides the command line: standard input as "-" or
// piped in, and the lists of --files-from and --files0-from; and what an interrupted run
// leaves of its --output.

#include "CounterProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace glyphtally::test;

namespace {

using Input = CounterRun::Input;

} // namespace

class CounterInputsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;

    // Writes bytes under name in folder_ through writeFixture and returns the path it gives back;
    // the fixture's path is what the rows and the lists then name.
    QString file(const QString& name, const QByteArray& bytes) { return writeFixture(folder_.path(), name, bytes); }

    // {name} in an argument or in listed bytes stands for the fixture of that name.
    QString placed(QString text) const
    {
        // Only folder_'s top-level entries are listed, so {tree} resolves but a nested name does
        // not, which is why rows write {tree}/c.txt; a name holding a line break matches because
        // its placeholder holds the same line break.
        for (const QString& name : QDir(folder_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            text.replace(u'{' + name + u'}', folder_.filePath(name));
        // {beside} is the folder of the counter executable, under which the document rows expect a
        // Samples folder.
        return text.replace(u"{beside}"_s, QFileInfo(QStringLiteral(GLYPHTALLY_EXECUTABLE)).path());
    }

private slots:
    // Fixtures and the two partial counts are made once and shared by every test; the .list files
    // are written again for each data row.
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        file(u"a.txt"_s, "eetee\r\n");
        file(u"b.txt"_s, "t\xE9 b");
        file(u"tree/c.txt"_s, "ccc");
        file(u"tree/sub/d.txt"_s, "dd");
        file(u"line\nbreak.txt"_s, "lb");
        // Valid UTF-8 until far in: read again from the start in the fallback page.
        file(u"late.txt"_s, QByteArray("\xC3\xA9").repeated(100000) + "\xE9 end");
        // one.partial counts a.txt and all of tree, and two.partial counts b.txt; both runs must
        // exit 0 or the merge rows would compare broken partials.
        QCOMPARE(runCounter({{u"--count"_s, u"--partial"_s, u"--output"_s, folder_.filePath(u"one.partial"_s),
                              folder_.filePath(u"a.txt"_s), folder_.filePath(u"tree"_s)}})
                     .exitCode,
                 0);
        QCOMPARE(runCounter({{u"--count"_s, u"--partial"_s, u"--output"_s, folder_.filePath(u"two.partial"_s),
                              folder_.filePath(u"b.txt"_s)}})
                     .exitCode,
                 0);
    }

    // Standard input and the lists give exactly what the same paths on the command line give:
    // the rows, the messages and the exit status.
    void theSameAsThePathsThemselves_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("input");    // CounterRun::Input
        QTest::addColumn<QString>("feed"); // what standard input holds: {name} a fixture's bytes
        QTest::addColumn<QStringList>("asPaths");
        // Input is carried as an int in the table and cast back at the CounterRun; only pipe rows
        // have feed's bytes read into run.bytes.
        const int pipe = int(Input::Bytes), redirect = int(Input::File), none = int(Input::Empty);
        const QString count = u"--count"_s, separate = u"--separate"_s, word = u"--word"_s;
        const auto row = [](const char* name, const QStringList& arguments, int input, const QString& feed,
                            const QStringList& asPaths) {
            QTest::newRow(name) << arguments << input << feed << asPaths;
        };

        row("'-' for a text from a pipe", {count, u"-"_s}, pipe, u"{a.txt}"_s, {count, u"{a.txt}"_s});
        // The expected paths put c.txt between a.txt and b.txt, so '-' must be read in its own
        // place among the paths.
        row("'-' among paths", {count, u"{a.txt}"_s, u"-"_s, u"{b.txt}"_s}, pipe, u"{tree}/c.txt"_s,
            {count, u"{a.txt}"_s, u"{tree}/c.txt"_s, u"{b.txt}"_s});
        row("a piped text and no path", {count}, pipe, u"{b.txt}"_s, {count, u"{b.txt}"_s});
        row("'-' redirected from a file", {count, u"-"_s}, redirect, u"{b.txt}"_s, {count, u"{b.txt}"_s});
        row("a pipe that stops being UTF-8 far in", {count, u"-"_s}, pipe, u"{late.txt}"_s, {count, u"{late.txt}"_s});
        // The expected command names a.txt twice, so each '-' must yield the whole piped text.
        row("'-' twice reads the same text twice", {count, u"-"_s, u"-"_s}, pipe, u"{a.txt}"_s,
            {count, u"{a.txt}"_s, u"{a.txt}"_s});
        row("a document from a pipe", {count, word, u"-"_s}, pipe, u"{beside}/Samples/Letter.docx"_s,
            {count, word, u"{beside}/Samples/Letter.docx"_s});
        row("an RTF document redirected", {count, word, u"-"_s}, redirect, u"{beside}/Samples/Recipe.rtf"_s,
            {count, word, u"{beside}/Samples/Recipe.rtf"_s});
        // lines.list holds a blank line between a.txt and tree, and the expected paths drop it.
        row("--files-from", {count, separate, u"--files-from"_s, u"{lines.list}"_s}, none, {},
            {count, separate, u"{a.txt}"_s, u"{tree}"_s, u"{b.txt}"_s});
        // nul.list ends each name with a NUL byte, so a name holding a line break stays one path.
        row("--files0-from, a name holding a line break", {count, separate, u"--files0-from={nul.list}"_s}, none, {},
            {count, separate, u"{line\nbreak.txt}"_s, u"{a.txt}"_s});
        row("--files-from -", {count, separate, u"--files-from"_s, u"-"_s}, pipe, u"{lines.list}"_s,
            {count, separate, u"{a.txt}"_s, u"{tree}"_s, u"{b.txt}"_s});
        row("--files0-from -", {count, separate, u"--files0-from"_s, u"-"_s}, pipe, u"{nul.list}"_s,
            {count, separate, u"{line\nbreak.txt}"_s, u"{a.txt}"_s});
        // Lists expand where they stand: late.txt, nul.list's two names, b.txt, then lines.list's
        // three, seven paths in all.
        row("lists among paths, in order",
            {count, separate, u"{late.txt}"_s, u"--files0-from"_s, u"{nul.list}"_s, u"{b.txt}"_s,
             u"--files-from={lines.list}"_s},
            none, {},
            {count, separate, u"{late.txt}"_s, u"{line\nbreak.txt}"_s, u"{a.txt}"_s, u"{b.txt}"_s, u"{a.txt}"_s,
             u"{tree}"_s, u"{b.txt}"_s});
        // gone.txt does not exist, so the listed run must give the same messages and exit status
        // as naming it directly.
        row("a list naming a file that is not there", {count, u"--files-from"_s, u"{gone.list}"_s}, none, {},
            {count, u"{a.txt}"_s, u"{tree}/gone.txt"_s});
        row("a merge of listed partial counts", {u"--merge"_s, u"--files-from"_s, u"{partials.list}"_s}, none, {},
            {u"--merge"_s, u"{one.partial}"_s, u"{two.partial}"_s});
        row("a partial count from a pipe", {u"--merge"_s, u"-"_s, u"{two.partial}"_s}, pipe, u"{one.partial}"_s,
            {u"--merge"_s, u"{one.partial}"_s, u"{two.partial}"_s});
    }

    // Each row runs the counter twice, once as given and once with the expected paths on the
    // command line, and compares all three results.
    void theSameAsThePathsThemselves()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, input);
        QFETCH(QString, feed);
        QFETCH(QStringList, asPaths);
        // The lists are rewritten through placed so that they hold full paths into folder_.
        file(u"lines.list"_s, placed(u"{a.txt}\n\n{tree}\n{b.txt}\n"_s).toUtf8());
        file(u"nul.list"_s, placed(u"{line\nbreak.txt}"_s).toUtf8() + '\0' + placed(u"{a.txt}"_s).toUtf8() + '\0');
        file(u"gone.list"_s, placed(u"{a.txt}\n{tree}/gone.txt"_s).toUtf8());
        file(u"partials.list"_s, placed(u"{one.partial}\n{two.partial}\n"_s).toUtf8());
        for (QString& argument : arguments)
            argument = placed(argument);
        for (QString& path : asPaths)
            path = placed(path);
        CounterRun run(arguments, Input(input));
        // List rows give an empty feed, and placed leaves it empty.
        run.inputFile = placed(feed);
        if (run.input == Input::Bytes)
            run.bytes = contentOf(run.inputFile);

        const Outcome outcome = runCounter(run);
        // The baseline passes only paths, with no standard input set.
        const Outcome expected = runCounter({asPaths});

        // Without this, two runs that both write nothing would pass the comparisons below.
        QVERIFY(!expected.output.isEmpty());
        QCOMPARE(outcome.output, expected.output);
        QCOMPARE(outcome.errors, expected.errors);
        QCOMPARE(outcome.exitCode, expected.exitCode);
    }

    // With --separate, the row for standard input is labelled '-': for "zz" the one row is '-',
    // tab, z, tab, 2, then CRLF.
    void separateCountsNameStandardInputAsItWasGiven()
    {
        CounterRun run({u"--count"_s, u"--separate"_s, u"-"_s}, Input::Bytes);
        run.bytes = "zz";
        const Outcome outcome = runCounter(run);
        QCOMPARE(outcome.output, QByteArray("-\tz\t2\r\n"));
        QCOMPARE(outcome.exitCode, 0);
    }

    // Every row must end with exit status 1, no output, and exactly the one message after the
    // "glyphtally: " prefix.
    void aListThatCannotBeReadEndsTheRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("feed"); // piped to standard input
        QTest::addColumn<QString>("message");
        QTest::newRow("a list that is not there") << QStringList{u"--count"_s, u"--files-from"_s, u"{dir}/none.list"_s}
                                                  << QByteArray() << u"--files-from {dir}/none.list: File not found"_s;
        // An empty NUL-separated list yields no paths at all.
        QTest::newRow("a list of nothing")
            << QStringList{u"--count"_s, u"--files0-from"_s, u"-"_s} << QByteArray() << u"No files added."_s;
        // Standard input already holds the list, so a listed '-' would have to read the list
        // itself as a text.
        QTest::newRow("a list on standard input naming it")
            << QStringList{u"--count"_s, u"--files-from"_s, u"-"_s} << QByteArray("-\n")
            << u"--files-from -: '-' names standard input, which holds the list itself"_s;
        // A lone blank line gives no partial counts to merge.
        QTest::newRow("a merge of an empty list") << QStringList{u"--merge"_s, u"--files-from"_s, u"-"_s}
                                                  << QByteArray("\n") << u"no partial counts to merge"_s;
    }

    void aListThatCannotBeReadEndsTheRun()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, feed);
        QFETCH(QString, message);
        // {dir} is replaced in both the arguments and the message, unlike placed, which resolves
        // fixture names.
        arguments.replaceInStrings(u"{dir}"_s, folder_.path());
        CounterRun run(arguments, Input::Bytes);
        run.bytes = feed;
        const Outcome outcome = runCounter(run);
        QCOMPARE(outcome.errors, u"glyphtally: "_s + message.replace(u"{dir}"_s, folder_.path()) + u'\n');
        QCOMPARE(outcome.exitCode, 1);
        QCOMPARE(outcome.output, QByteArray());
    }

    // Ctrl-C, kill or a closed terminal while the counter waits on a slow input: the output
    // file keeps its old bytes and no temporary file is left beside it.
    void anInterruptedRunLeavesTheOutputAsItWas_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("signal");
        QTest::newRow("rows, SIGTERM") << QStringList{} << SIGTERM;
        QTest::newRow("rows, SIGINT") << QStringList{} << SIGINT;
        QTest::newRow("separate rows, SIGHUP") << QStringList{u"--separate"_s} << SIGHUP;
        QTest::newRow("a partial count, SIGINT") << QStringList{u"--partial"_s} << SIGINT;
        // SIGKILL cannot be caught, so this row checks that the old output survives even when the
        // counter runs no handler.
        QTest::newRow("a partial count, SIGKILL") << QStringList{u"--partial"_s} << SIGKILL;
    }

    void anInterruptedRunLeavesTheOutputAsItWas()
    {
        QFETCH(QStringList, options);
        QFETCH(int, signal);
        QTemporaryDir work;
        // slow becomes a FIFO, so the counter blocks reading it for as long as the test holds the
        // writing end open.
        const QString target = work.filePath(u"rows.tsv"_s), slow = work.filePath(u"slow"_s);
        QFile old(target);
        // "old rows" is 8 bytes; the check makes sure all of it was written.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old rows") == 8);
        old.close();
        QCOMPARE(::mkfifo(QFile::encodeName(slow).constData(), 0600), 0);

        QTemporaryDir configHome;
        QProcess counter;
        withoutDisplay(counter, configHome.path(), u"C.UTF-8"_s);
        counter.start(QStringLiteral(GLYPHTALLY_EXECUTABLE),
                      QStringList{u"--count"_s, u"--output"_s, target} + options + QStringList{slow});
        QVERIFY(counter.waitForStarted());
        // Opening the FIFO waits for the counter to open it: by then it has made its output.
        QFile input(slow);
        // Unbuffered sends each write straight to the FIFO rather than holding it in QFile's
        // buffer.
        QVERIFY(input.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // All 100000 bytes must be accepted, so the counter is reading mid-input when the signal
        // is sent.
        QCOMPARE(input.write(QByteArray(100000, 'a')), qint64(100000));
        // A result of 0 means the signal was delivered to the child's pid.
        QCOMPARE(::kill(pid_t(counter.processId()), signal), 0);
        QVERIFY(counter.waitForFinished(60000));
        // The writer closes only after the counter has ended, so the counter never sees end of
        // input and cannot finish normally.
        input.close();

        // CrashExit shows that the signal ended the process rather than a normal exit.
        QCOMPARE(counter.exitStatus(), QProcess::CrashExit);
        // Hidden and system entries are listed so that a leftover dot-named temporary shows up;
        // only the target and the FIFO may remain.
        QCOMPARE(QDir(work.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                 (QStringList{u"rows.tsv"_s, u"slow"_s}));
        QCOMPARE(contentOf(target), QByteArray("old rows"));
    }
};

// QTEST_GUILESS_MAIN builds main around a non-GUI application, which these child-process tests
// need.
QTEST_GUILESS_MAIN(CounterInputsTest)
#include "tst_counterinputs.moc"
