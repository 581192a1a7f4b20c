/*
 * Runs the built program as a shell would, with no display, and checks its command line from
 * outside: the wording and exit code of usage errors, the two ways of giving a value, help and
 * version, the option table against the help, manual and completions, a full standard output, and
 * the message given without a display. Every run goes through runCounter. Several data functions
 * build their rows from commandOptions, so each option in the table is tried. initTestCase writes
 * the shared fixtures into one temporary folder, which the tests reach through file and placed.
 */
#include "CounterProcess.h"
#include "cli/CounterOptionTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;
using namespace glyphtally::test;

namespace {

using Input = CounterRun::Input;

// The line that follows the one naming the fault in every usage error.
constexpr char16_t Hint[] = u"Try 'glyphtally --help' for more information.\n";

} // namespace

// The command line of the built glyphtally, started as from a shell without a display.
class CommandLineTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;

    QString file(const QString& name, const QByteArray& bytes) { return writeFixture(folder_.path(), name, bytes); }

    // {dir} in an argument stands for the test's folder.
    QStringList placed(const QStringList& arguments) const { return placedIn(arguments, folder_.path()); }

private slots:
    void initTestCase()
    {
        // Without the temporary folder no fixture could be written, so the whole case stops here.
        QVERIFY(folder_.isValid());
        file(u"x.txt"_s, "xyzzy");
        // Two lists naming x.txt, one ended by a newline for --files-from and one by a NUL byte
        // for --files0-from.
        file(u"list.txt"_s, folder_.filePath(u"x.txt"_s).toUtf8() + '\n');
        file(u"list0.txt"_s, folder_.filePath(u"x.txt"_s).toUtf8() + '\0');
    }

    // Each fault is named in one line, then one line points to the help; nothing is counted.
    void usageErrorsNameTheFault_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("terminal"); // standard input is a terminal rather than empty
        QTest::addColumn<QString>("message");
        // Rows run with an empty standard input unless terminal is given; only the rows that name
        // no path set it.
        const auto row = [](const char* name, const QStringList& arguments, const QString& message,
                            bool terminal = false) { QTest::newRow(name) << arguments << terminal << message; };
        // A near miss of a known option gets a suggestion, and so does the start of one (--sep);
        // an option close to none of them gets no suggestion.
        row("a slip of the fingers", {u"--fromat"_s}, u"unknown option '--fromat' (did you mean '--format'?)"_s);
        row("a slip in a count", {u"--count"_s, u"--fromat"_s, u"csv"_s, u"x"_s},
            u"unknown option '--fromat' (did you mean '--format'?)"_s);
        row("a beginning of an option", {u"--count"_s, u"--sep"_s, u"x"_s},
            u"unknown option '--sep' (did you mean '--separate'?)"_s);
        row("an option like none", {u"--frobnicate"_s}, u"unknown option '--frobnicate'"_s);
        row("an unknown short option", {u"--count"_s, u"-q"_s, u"x"_s}, u"unknown option '-q'"_s);
        row("a format that is none", {u"--count"_s, u"--format"_s, u"xml"_s, u"x"_s},
            u"--format: 'xml' is not one of tsv, csv, json"_s);
        row("a format that is none, after =", {u"--count"_s, u"--format=xml"_s, u"x"_s},
            u"--format: 'xml' is not one of tsv, csv, json"_s);
        // Zero, a word and 5000 all fall outside the range and share one message.
        row("no jobs", {u"--count"_s, u"--jobs"_s, u"0"_s, u"x"_s}, u"--jobs: '0' is not a number from 1 to 1024"_s);
        row("jobs not a number", {u"--count"_s, u"--jobs=all"_s, u"x"_s},
            u"--jobs: 'all' is not a number from 1 to 1024"_s);
        row("more jobs than threads could use", {u"--count"_s, u"--jobs"_s, u"5000"_s, u"x"_s},
            u"--jobs: '5000' is not a number from 1 to 1024"_s);
        // --codepage and --encoding report an unknown name in the same words.
        row("an unknown code page", {u"--count"_s, u"--codepage"_s, u"klingon"_s, u"x"_s},
            u"--codepage: Unknown code page \"klingon\""_s);
        row("an unknown encoding", {u"--count"_s, u"--encoding=klingon"_s, u"x"_s},
            u"--encoding: Unknown code page \"klingon\""_s);
        row("an empty file name", {u"--count"_s, u"--output="_s, u"x"_s}, u"--output: the file name is empty"_s);
        // JSON refuses any other encoding, even when the rest of the line is valid.
        row("JSON in anything but UTF-8",
            {u"--count"_s, u"--format"_s, u"json"_s, u"--encoding"_s, u"UTF-16"_s, u"x"_s},
            u"JSON is always written in UTF-8; --encoding UTF-16 cannot be used with it"_s);
        row("a value for an option that takes none", {u"--count"_s, u"--separate=yes"_s, u"x"_s},
            u"--separate takes no value"_s);
        // --partial refuses both options of the rows, whether they come before it or after it.
        row("a partial count has no format", {u"--count"_s, u"--partial"_s, u"--format"_s, u"csv"_s, u"x"_s},
            u"--partial and --format do not go together: a partial count holds a tally, not rows; --merge writes "
            u"the rows"_s);
        row("a partial count has no encoding", {u"--count"_s, u"--encoding=UTF-8"_s, u"--partial"_s, u"x"_s},
            u"--partial and --encoding do not go together: a partial count holds a tally, not rows; --merge writes "
            u"the rows"_s);
        // Where a command-bound option stands decides the message: inside a command it does not
        // belong to, or before any command.
        row("an option of the count in a merge", {u"--merge"_s, u"--separate"_s, u"x.partial"_s},
            u"--separate is an option of --count, not of --merge"_s);
        row("an option of the count without --count", {u"--separate"_s, u"x.txt"_s},
            u"--separate is an option of --count, which must come first"_s);
        row("an option of both without either", {u"--format"_s, u"csv"_s, u"x.txt"_s},
            u"--format is an option of --count and --merge, which must come first"_s);
        // A command anywhere but first is an error, so --merge after --count counts as misplaced.
        row("the command not first", {u"x.txt"_s, u"--count"_s}, u"--count must be the first argument"_s);
        row("two commands", {u"--count"_s, u"--merge"_s, u"x"_s}, u"--merge must be the first argument"_s);
        // Qt's -platform is refused inside a count and, for the window, may not take its value
        // after =.
        row("an option of the window in a count", {u"--count"_s, u"-platform"_s, u"offscreen"_s, u"x"_s},
            u"-platform is an option of the window, not of --count"_s);
        row("a value of Qt's after =", {u"-platform=offscreen"_s},
            u"-platform takes its value as the next argument: -platform NAME"_s);
        // A lone - stands for standard input only in a count.
        row("standard input for the window", {u"-"_s},
            u"the window cannot read standard input; 'glyphtally --count -' counts it"_s);
        // These two rows give a terminal as standard input; with no path named, the count refuses
        // to run.
        row("no path from a terminal", {u"--count"_s}, u"no files or folders to count"_s, true);
        row("options but no path from a terminal", {u"--count"_s, u"--separate"_s, u"--word"_s},
            u"no files or folders to count"_s, true);
        row("a merge of nothing", {u"--merge"_s}, u"no partial counts to merge"_s);
        row("a list of nothing", {u"--list-files"_s}, u"no files or folders to list"_s);
        // --list-files refuses options of the count and options of the rows alike.
        row("an option of the count in a list", {u"--list-files"_s, u"--separate"_s, u"x"_s},
            u"--separate is an option of --count, not of --list-files"_s);
        row("an option of the rows in a list", {u"--list-files"_s, u"--format=csv"_s, u"x"_s},
            u"--format is an option of --count and --merge, not of --list-files"_s);
        row("an option of three commands without any", {u"--files-from"_s, u"list.txt"_s},
            u"--files-from is an option of --count, --merge and --list-files, which must come first"_s);
    }

    void usageErrorsNameTheFault()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, terminal);
        QFETCH(QString, message);
        // The whole of standard error is compared, so an extra line or a missing hint fails the
        // row; a usage error exits with 2 and writes nothing to standard output.
        const Outcome outcome = runCounter({arguments, terminal ? Input::Terminal : Input::Empty});
        QCOMPARE(outcome.errors, u"glyphtally: "_s + message + u'\n' + QString::fromUtf16(Hint));
        QCOMPARE(outcome.exitCode, 2);
        QCOMPARE(outcome.output, QByteArray());
    }

    // Every option that takes a value, as the table has it, tells when the value is missing.
    void aMissingValueIsNamed_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("valueName");
        // The rows come from the option table itself, so a new option with a value is tried
        // without a new row; options without a value and Qt's window options are left out.
        for (const CommandOption& option : commandOptions()) {
            if (option.value == OptionValue::None || option.role == OptionRole::QtWindow)
                continue;
            // An option the count takes is tried under --count, and any other under --merge.
            const QString command = option.commands & commands::Count ? u"--count"_s : u"--merge"_s;
            QTest::newRow(option.name.data()) << command << tableText(option.name) << tableText(option.valueName);
        }
    }

    void aMissingValueIsNamed()
    {
        QFETCH(QString, command);
        QFETCH(QString, option);
        QFETCH(QString, valueName);
        // The option comes last, after the file, so no value follows it.
        const Outcome outcome = runCounter({{command, folder_.filePath(u"x.txt"_s), option}});
        // The message names the option and its value name as the table spells them.
        QCOMPARE(outcome.errors,
                 u"glyphtally: "_s + option + u": "_s + valueName + u" is missing\n"_s + QString::fromUtf16(Hint));
        QCOMPARE(outcome.exitCode, 2);
    }

    // Options without a value refuse one after "=".
    void anOptionWithoutValueRefusesOne_data()
    {
        QTest::addColumn<QString>("option");
        for (const CommandOption& option : commandOptions()) {
            // Only options of the Setting role that take no value are tried; options of any other
            // role are left out.
            if (option.value == OptionValue::None && option.role == OptionRole::Setting)
                QTest::newRow(option.name.data()) << tableText(option.name);
        }
    }

    void anOptionWithoutValueRefusesOne()
    {
        QFETCH(QString, option);
        // The =1 is glued to the option, so the run must refuse it rather than count x.txt.
        const Outcome outcome = runCounter({{u"--count"_s, option + u"=1"_s, folder_.filePath(u"x.txt"_s)}});
        QCOMPARE(outcome.errors, u"glyphtally: "_s + option + u" takes no value\n"_s + QString::fromUtf16(Hint));
        QCOMPARE(outcome.exitCode, 2);
    }

    // A good value, after a blank or after "=", gives the same run; what the option does is
    // tested where its behaviour is.
    void aValueMayFollowAfterEquals_data()
    {
        QTest::addColumn<QStringList>("before"); // options before the one tried
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        // An --output row names the file it produces; every other row compares standard output.
        QTest::addColumn<QString>("written"); // the file the run writes, or empty: standard output
        QTest::newRow("--codepage") << QStringList{} << u"--codepage"_s << u"windows-1251"_s << QString();
        QTest::newRow("--jobs") << QStringList{} << u"--jobs"_s << u"3"_s << QString();
        QTest::newRow("--format") << QStringList{} << u"--format"_s << u"json"_s << QString();
        QTest::newRow("--encoding") << QStringList{} << u"--encoding"_s << u"UTF-16"_s << QString();
        QTest::newRow("--output") << QStringList{} << u"--output"_s << u"{dir}/rows.tsv"_s << u"{dir}/rows.tsv"_s;
        // --output is tried again with --partial before it, which makes the run write a partial
        // count into the file instead of rows.
        QTest::newRow("--output of a partial count")
            << QStringList{u"--partial"_s} << u"--output"_s << u"{dir}/x.partial"_s << u"{dir}/x.partial"_s;
        // The file lists come from initTestCase, and each one names x.txt.
        QTest::newRow("--files-from") << QStringList{} << u"--files-from"_s << u"{dir}/list.txt"_s << QString();
        QTest::newRow("--files0-from") << QStringList{} << u"--files0-from"_s << u"{dir}/list0.txt"_s << QString();
    }

    void aValueMayFollowAfterEquals()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, option);
        QFETCH(QString, value);
        QFETCH(QString, written);
        // {dir} is replaced in the options, in the value and in the expected file alike, so both
        // runs write to the same place.
        const QStringList common = placed(QStringList{u"--count"_s} + before);
        const QString input = folder_.filePath(u"x.txt"_s);
        // With written empty the target is an empty path, and the result is taken from standard
        // output instead.
        const QString target = placed({written}).front();

        const Outcome apart = runCounter({common + placed({option, value, input})});
        const QByteArray apartWritten = written.isEmpty() ? apart.output : contentOf(target);
        // The first run's file is removed, so the second run's content cannot be what the first
        // one left behind.
        QFile::remove(target);
        const Outcome joined = runCounter({common + placed({option + u'=' + value, input})});
        const QByteArray joinedWritten = written.isEmpty() ? joined.output : contentOf(target);

        QCOMPARE(apart.errors, QString());
        QCOMPARE(apart.exitCode, 0);
        // A result that is not empty keeps the final comparison from passing on two empty outputs.
        QVERIFY(!apartWritten.isEmpty());
        QCOMPARE(joined.errors, QString());
        QCOMPARE(joined.exitCode, 0);
        QCOMPARE(joinedWritten, apartWritten);
    }

    // No display is needed, and the help goes where a pager or grep can read it.
    void helpAndVersionGoToStandardOutput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("help");
        QTest::newRow("--help") << QStringList{u"--help"_s} << true;
        QTest::newRow("-h") << QStringList{u"-h"_s} << true;
        QTest::newRow("--count --help") << QStringList{u"--count"_s, u"--help"_s} << true;
        QTest::newRow("--merge -h") << QStringList{u"--merge"_s, u"-h"_s} << true;
        // A path before --help would otherwise go to the window, yet the run still gives the help
        // and exits with 0.
        QTest::newRow("after a path of the window") << QStringList{u"book.txt"_s, u"--help"_s} << true;
        QTest::newRow("--version") << QStringList{u"--version"_s} << false;
        QTest::newRow("-V") << QStringList{u"-V"_s} << false;
        // -V is honoured even among count options and before a path.
        QTest::newRow("--count --separate -V x")
            << QStringList{u"--count"_s, u"--separate"_s, u"-V"_s, u"x"_s} << false;
    }

    void helpAndVersionGoToStandardOutput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, help);
        // Standard input is a terminal, as when the command is typed at a shell.
        const Outcome outcome = runCounter({arguments, Input::Terminal});
        QCOMPARE(outcome.errors, QString());
        QCOMPARE(outcome.exitCode, 0);
        if (!help) {
            // The version line is exactly the name and the project version the build was given.
            QCOMPARE(outcome.output, "glyphtally " GLYPHTALLY_PROJECT_VERSION "\n");
            return;
        }
        QVERIFY(outcome.output.startsWith("Usage: glyphtally [FILE|FOLDER]...\n"));
        // Lines are measured in bytes; the trailing newline leaves an empty last piece, which
        // passes.
        for (const QByteArray& line : outcome.output.split('\n'))
            QVERIFY2(line.size() <= 80, line.constData());
    }

    // The help, the manual and the completions are made from one table: each names every
    // option glyphtally takes.
    void everyOptionIsDocumentedEverywhere_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("toolkitOptions"); // lists the window's Qt options too
        // The help is taken from a run of --help rather than from a file; only the help and the
        // manual list Qt's window options.
        QTest::newRow("the help") << QString() << true;
        QTest::newRow("the manual") << u"glyphtally.1"_s << true;
        QTest::newRow("bash") << u"glyphtally.bash"_s << false;
        QTest::newRow("zsh") << u"_glyphtally"_s << false;
        QTest::newRow("fish") << u"glyphtally.fish"_s << false;
    }

    void everyOptionIsDocumentedEverywhere()
    {
        QFETCH(QString, document);
        QFETCH(bool, toolkitOptions);
        QString content = document.isEmpty()
                              ? QString::fromUtf8(runCounter({{u"--help"_s}}).output)
                              : QString::fromUtf8(contentOf(QStringLiteral(COMMAND_DOCS) + u'/' + document));
        // The manual's dashes and fonts.
        content.replace(u"\\-"_s, u"-"_s).remove(QRegularExpression(u"\\\\f[BIR]"_s));
        for (const CommandOption& option : commandOptions()) {
            if (option.role == OptionRole::QtWindow && !toolkitOptions)
                continue;
            // fish names a long option without its dashes.
            const QString name = document.endsWith(u".fish"_s) ? tableText(option.name).mid(2) : tableText(option.name);
            // The name must not follow a dash or a word character and must end at a word boundary,
            // so -h is not found inside --help and --co is not found inside --count.
            QVERIFY2(QRegularExpression(u"(^|[^-\\w])"_s + QRegularExpression::escape(name) + u"\\b"_s)
                         .match(content)
                         .hasMatch(),
                     qPrintable(name));
        }
    }

    void theManualIsWellFormed()
    {
        // Without groff on the machine the check is skipped, not failed.
        const QString groff = QStandardPaths::findExecutable(u"groff"_s);
        if (groff.isEmpty())
            QSKIP("groff is not installed");
        QProcess process;
        // -z discards the formatted text and -ww turns on all warnings, so any warning shows up as
        // standard error text.
        process.start(groff,
                      {u"-man"_s, u"-Tutf8"_s, u"-ww"_s, u"-z"_s, QStringLiteral(COMMAND_DOCS) + u"/glyphtally.1"_s});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), QString());
        QCOMPARE(process.exitCode(), 0);
    }

    // What a shell offers at a cursor after the words typed, by the generated completion.
    void theShellsCompleteOptionsAndValues_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        const QStringList formats{u"tsv"_s, u"csv"_s, u"json"_s};
        // bash and fish are run for real; zsh is only parsed, in theZshCompletionParses.
        for (const QString& shell : {u"bash"_s, u"fish"_s}) {
            const auto row = [&](const char* name, const QString& typed, const QStringList& offered) {
                QTest::addRow("%s: %s", qPrintable(shell), name) << shell << typed << offered;
            };
            row("the commands", u"glyphtally --co"_s, {u"--count"_s});
            row("an option of the count", u"glyphtally --count --fo"_s, {u"--format"_s});
            row("an option of the list", u"glyphtally --list-files --co"_s, {u"--codepage"_s});
            // An empty list means the shell must offer nothing at all.
            row("no option of the rows in a list", u"glyphtally --list-files --fo"_s, {});
            row("no option of the count in a merge", u"glyphtally --merge --sep"_s, {});
            row("the formats", u"glyphtally --count --format "_s, formats);
            // bash completes only the part after =, which it splits off as a word of its own; fish
            // offers the whole token.
            row("a format after =", u"glyphtally --merge --format=j"_s,
                {shell == u"bash"_s ? u"json"_s : u"--format=json"_s});
            // Every windows-125 code page from 0 to 8 is expected, and no more.
            row("a code page", u"glyphtally --count --codepage windows-125"_s,
                {u"windows-1250"_s, u"windows-1251"_s, u"windows-1252"_s, u"windows-1253"_s, u"windows-1254"_s,
                 u"windows-1255"_s, u"windows-1256"_s, u"windows-1257"_s, u"windows-1258"_s});
        }
    }

    void theShellsCompleteOptionsAndValues()
    {
        QFETCH(QString, shell);
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        const QString program = QStandardPaths::findExecutable(shell);
        if (program.isEmpty())
            QSKIP("the shell is not installed");
        const QString docs = QStringLiteral(COMMAND_DOCS);
        QString script;
        if (shell == u"bash"_s) {
            // The words as bash splits them for completion, "=" a word of its own.
            QStringList words = typed.split(u' ');
            // "--format=j" becomes "--format", "=", "j", while the trailing blank in "--format "
            // leaves an empty last word, which is the word being completed; an = at the very start
            // of a word is not split off.
            const QString last = words.takeLast();
            const qsizetype equals = last.indexOf(u'=');
            if (equals > 0)
                words << last.left(equals) << u"="_s << last.mid(equals + 1);
            else
                words << last;
            script = u"source "_s + docs + u"/glyphtally.bash\nCOMP_WORDS=("_s;
            for (const QString& word : words)
                script += u" '"_s + word + u'\'';
            // COMP_CWORD points at the last word, and COMPREPLY is printed one candidate per line;
            // an empty reply prints a single blank line, which the split below drops.
            script += u")\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n_glyphtally\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n"_s;
        } else {
            // fish prints each candidate with a tab and its description; everything from the tab
            // on is cut.
            script = u"source "_s + docs + u"/glyphtally.fish\ncomplete -C'"_s + typed +
                     u"' | string replace -r '\\t.*' ''\n"_s;
        }
        QProcess process;
        process.start(program, {u"-c"_s, script});
        QVERIFY(process.waitForFinished(30000));
        // An error in the completion script shows up as standard error text and fails the row.
        QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), QString());
        QStringList got = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // Both lists are sorted, since a shell need not offer its candidates in the expected
        // order.
        got.sort();
        offered.sort();
        QCOMPARE(got, offered);
    }

    void theZshCompletionParses()
    {
        const QString zsh = QStandardPaths::findExecutable(u"zsh"_s);
        if (zsh.isEmpty())
            QSKIP("zsh is not installed");
        QProcess process;
        // zsh -n reads the file for its syntax without running it.
        process.start(zsh, {u"-n"_s, QStringLiteral(COMMAND_DOCS) + u"/_glyphtally"_s});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), QString());
        QCOMPARE(process.exitCode(), 0);
    }

    // A full disk says why, for the help as for the rows.
    void aWriteFailureOnStandardOutputNamesItsReason_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("the help") << QStringList{u"--help"_s};
        QTest::newRow("rows") << QStringList{u"--count"_s, u"{dir}/x.txt"_s};
        QTest::newRow("a partial count") << QStringList{u"--count"_s, u"--partial"_s, u"{dir}/x.txt"_s};
        QTest::newRow("a list of files") << QStringList{u"--list-files"_s, u"{dir}/x.txt"_s};
    }

    void aWriteFailureOnStandardOutputNamesItsReason()
    {
        QFETCH(QStringList, arguments);
        // /dev/full takes no write: every write to it fails because no space is left on the
        // device.
        if (!QFile::exists(u"/dev/full"_s))
            QSKIP("no /dev/full");
        CounterRun run(placed(arguments));
        // Standard output goes into /dev/full, so writing the help, the rows, the partial count or
        // the list must fail.
        run.outputFile = u"/dev/full"_s;
        const Outcome outcome = runCounter(run);
        QCOMPARE(outcome.errors, u"glyphtally: cannot write to standard output: No space left on device\n"_s);
        // A failed write exits with 1, not the 2 of a usage error.
        QCOMPARE(outcome.exitCode, 1);
    }

    // Rather than the toolkit's abort, one line says what to do instead.
    void withoutADisplayTheWindowSaysSo_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // glyphtally-window is looked for in the same folder as the built glyphtally.
        const QString window = QFileInfo(QStringLiteral(GLYPHTALLY_EXECUTABLE)).dir().filePath(u"glyphtally-window"_s);
        // An empty program makes runCounter start glyphtally itself.
        QTest::newRow("glyphtally") << QString() << QStringList{};
        QTest::newRow("glyphtally with a file") << QString() << QStringList{u"{dir}/x.txt"_s};
        // Even an explicit -platform xcb gives the message, since runCounter removes DISPLAY from
        // the child's environment.
        QTest::newRow("glyphtally on X without one") << QString() << QStringList{u"-platform"_s, u"xcb"_s};
        QTest::newRow("glyphtally-window") << window << QStringList{u"{dir}/x.txt"_s};
    }

    void withoutADisplayTheWindowSaysSo()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        CounterRun run{placed(arguments)};
        run.program = program;
        const Outcome outcome = runCounter(run);
        // Both programs give the same single line, with no hint line after it.
        QCOMPARE(outcome.errors,
                 u"glyphtally: no display to open the window on; 'glyphtally --count' counts without one\n"_s);
        QCOMPARE(outcome.exitCode, 1);
    }
};

// The test itself needs no display; each glyphtally run happens in a child process.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
