/*
 * Runs the built glyphtally executable as a child process, with a private config home, a chosen
 * locale and no display, and checks its standard output bytes, its standard error text and its
 * exit code. Fixtures are written under one temporary folder that lives as long as the test
 * object, so a name used again by a later test replaces the earlier file. run() passes --count
 * with an optional CodePage setting, and runCommand() starts every process except the one in the
 * test that copies the executable. The merge tests first make partial counts with --partial
 * --output and then hand those files to --merge.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What one run leaves behind: the raw output bytes, since rows may be in any code page or
// encoding, and the error stream as text.
struct Outcome
{
    // Stays -1 when the process did not exit normally, so a crash never matches the 0, 1 or 2 the
    // tests expect.
    int exitCode = -1;
    QByteArray output;
    QString errors;
};

} // namespace

// The built program, run as a user would run it from a shell.
class HeadlessCounterTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;
    // The locale the counter runs in; the C locale's system page is windows-1252.
    QString locale_ = u"C"_s;

    // Writes bytes to a path under the test folder, making its parent folders first, and stops the
    // whole test if the write fails; returns the full path for the command line.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder_.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return path;
    }

    // A non-empty code page setting becomes the single CodePage line of the settings; an empty one
    // means no settings file is written at all.
    Outcome run(const QStringList& arguments, const QString& codePageSetting = {})
    {
        return runCommand(u"--count"_s, arguments,
                          codePageSetting.isEmpty() ? QByteArray() : "CodePage=" + codePageSetting.toUtf8() + "\n");
    }

    // command is --count or --merge; settings are lines of the program's section.
    Outcome runCommand(const QString& command, const QStringList& arguments, const QByteArray& settings = {})
    {
        // Each run has a config home of its own that is removed when this call returns, so a
        // setting from one run never reaches the next, and with no settings the program finds no
        // file.
        QTemporaryDir configHome;
        if (!settings.isEmpty()) {
            // The settings file is Marlowind.ini in the config home, with the lines under a
            // Glyphtally section; the setting error tests expect exactly this path in their
            // messages.
            QFile ini(configHome.filePath(u"Marlowind.ini"_s));
            if (!ini.open(QIODevice::WriteOnly) || ini.write("[Glyphtally]\n" + settings) < 0)
                qFatal("cannot write the settings");
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_s, configHome.path());
        // LC_ALL sets the locale, and with it the system code page, whatever the test machine
        // uses.
        environment.insert(u"LC_ALL"_s, locale_);
        // With no display variable and no platform choice the program cannot reach a window
        // system, so counting and merging must work headless.
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(GLYPHTALLY_EXECUTABLE), QStringList{command} + arguments);
        // A run that hangs for a minute stops the test instead of blocking it.
        if (!process.waitForFinished(60000))
            qFatal("the counter did not finish");
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    // A file that cannot be opened reads as (none), so a missing file never equals an empty one,
    // and an unchanged check also holds for a file that never existed.
    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    // count distinct characters from start on, as UTF-8.
    static QByteArray distinctCharacters(char32_t start, int count)
    {
        // Consecutive code points from start, each a different character, so a count of them gives
        // that many rows: start 0x4E00 and count 3 give three characters.
        QString text;
        for (char32_t c = start; c < start + char32_t(count); ++c)
            text += QString::fromUcs4(&c, 1);
        return text.toUtf8();
    }

private slots:
    // Two files make one count: e four times, t once in each file, and the byte E9 once, read and
    // written back in the C locale's windows-1252. The line break gives no row, and rows come by
    // falling count, tab-separated and ending in CRLF.
    void writesTheRowsAsTheResultsTextFile()
    {
        const QString one = file(u"one.txt"_s, "eetee\r\n");
        const QString two = file(u"two.txt"_s, "t\xE9");
        const Outcome outcome = run({one, two});
        QCOMPARE(outcome.output, QByteArray("e\t4\r\nt\t2\r\n\xE9\t1\r\n"));
        QCOMPARE(outcome.errors, QString());
        QCOMPARE(outcome.exitCode, 0);
    }

    // A folder's own files come before those in its subfolders, each row of a separate count
    // starts with the file's path, and the trailing slash given on the folder is not doubled in
    // those paths.
    void separateCountsWalkFoldersBreadthFirst()
    {
        const QString tree = folder_.filePath(u"tree"_s);
        file(u"tree/sub/b.txt"_s, "bb");
        file(u"tree/a.txt"_s, "a");
        const Outcome outcome = run({u"--separate"_s, tree + u'/'});
        QCOMPARE(outcome.output, (tree + u"/a.txt\ta\t1\r\n"_s + tree + u"/sub/b.txt\tb\t2\r\n"_s).toUtf8());
        QCOMPARE(outcome.exitCode, 0);
    }

    // The rows are written in the code page: a Cyrillic and a Greek letter, read from a
    // UTF-8 document, each come out as its byte only in the page that holds it.
    void theCodePageComesFromTheOptionOrTheSetting_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("output");
        // The default row runs in the C locale, whose page holds neither letter, so both become ?.
        QTest::newRow("default windows-1252") << QStringList{} << QString() << QByteArray("?\t1\r\n?\t1\r\n");
        QTest::newRow("setting") << QStringList{} << u"windows-1251"_s << QByteArray("\xC0\t1\r\n?\t1\r\n");
        QTest::newRow("option over setting") << QStringList{u"--codepage"_s, u"windows-1253"_s} << u"windows-1251"_s
                                             << QByteArray("?\t1\r\n\xE1\t1\r\n");
    }

    void theCodePageComesFromTheOptionOrTheSetting()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, setting);
        QFETCH(QByteArray, output);
        const QString path = file(u"letters.txt"_s, "\xD0\x90\xCE\xB1");
        // The setting goes into the settings file and the option onto the command line, so the
        // third row shows the option winning.
        const Outcome outcome = run(options + QStringList{u"--word"_s, path}, setting);
        QCOMPARE(outcome.output, output);
        QCOMPARE(outcome.exitCode, 0);
    }

    void anUnreadableFileIsNamedAndCountedAsEmpty_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("text run") << QStringList{};
        QTest::newRow("word run") << QStringList{u"--word"_s};
    }

    void anUnreadableFileIsNamedAndCountedAsEmpty()
    {
        QFETCH(QStringList, options);
        const QString missing = folder_.filePath(u"missing.txt"_s);
        const QString good = file(u"good.txt"_s, "zz");
        // The missing file comes first, so the run must go on past it: it is named on standard
        // error, the good file's rows still come out, and the exit code is 1.
        const Outcome outcome = run(options + QStringList{missing, good});
        QCOMPARE(outcome.output, QByteArray("z\t2\r\n"));
        QCOMPARE(outcome.errors, u"glyphtally: "_s + missing + u": File not found\n"_s);
        QCOMPARE(outcome.exitCode, 1);
    }

    void theWordRunTakesOutParagraphEnds()
    {
        const Outcome outcome = run({u"--word"_s, file(u"paragraphs.txt"_s, "\r\n\r\n")});
        QCOMPARE(outcome.output, QByteArray("-1\t-1\r\n"));
    }

    void anOutputFileGetsTheRowsAndNothingGoesToStandardOutput()
    {
        const QString target = folder_.filePath(u"rows.txt"_s);
        // The target already holds longer text; the exact comparison below shows the new rows
        // replace it whole, with no tail left over.
        file(u"rows.txt"_s, "an older, longer content");
        const Outcome outcome = run({u"--output"_s, target, file(u"in.txt"_s, "q")});
        QCOMPARE(outcome.output, QByteArray());
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("q\t1\r\n"));
        QCOMPARE(outcome.exitCode, 0);
    }

    void anOutputFileThatCannotBeMadeFails()
    {
        // The parent folders do not exist and are not made; only the start of the message is
        // compared, because the reason after the path comes from the system.
        const QString target = folder_.filePath(u"no/such/folder/rows.txt"_s);
        const Outcome outcome = run({u"--output"_s, target, file(u"in.txt"_s, "q")});
        QVERIFY(outcome.errors.startsWith(u"glyphtally: "_s + target + u": "_s));
        QCOMPARE(outcome.exitCode, 1);
    }

    // Anything but counting or merging starts the window, the program beside this one; a
    // copy of glyphtally without it says what is missing rather than doing nothing.
    void withoutTheWindowBesideItTheProgramSaysSo()
    {
        // A copy in a folder of its own has nothing beside it; started with no arguments it must
        // exit with 1 and name the missing program next to the copy.
        const QString alone = folder_.filePath(u"alone/glyphtally"_s);
        QDir().mkpath(QFileInfo(alone).path());
        QVERIFY(QFile::copy(QStringLiteral(GLYPHTALLY_EXECUTABLE), alone));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"LC_ALL"_s, u"C"_s);
        process.setProcessEnvironment(environment);
        process.start(alone, {});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardError().contains("alone/glyphtally-window: No such file or directory"));
    }

    // Rows of a count that failed as a whole would stand in for the true ones: nothing is
    // written, and an older output file stays as it was.
    void aFailedCountWritesNothing_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<bool>("toFile");
        QTest::newRow("one count") << false << false;
        QTest::newRow("one count, to a file") << false << true;
        QTest::newRow("separate counts") << true << false;
        QTest::newRow("separate counts, to a file") << true << true;
    }

    void aFailedCountWritesNothing()
    {
        QFETCH(bool, separate);
        QFETCH(bool, toFile);
        const QString before = file(u"before.txt"_s, "ab");
        // 32767 distinct characters and an a make 32768 distinct ones, which the expected error
        // reports as Overflow; before and after are ordinary files on either side of it.
        const QString full = file(u"full.txt"_s, distinctCharacters(0x4E00, 32767) + "a");
        const QString after = file(u"after.txt"_s, "zz");
        const QString target = folder_.filePath(u"older.txt"_s);
        file(u"older.txt"_s, "older rows");
        // UTF-8 as the code page can write every character, so the overflow is the only failure.
        QStringList arguments{u"--codepage"_s, u"UTF-8"_s, before, full, after};
        if (separate)
            arguments.prepend(u"--separate"_s);
        if (toFile)
            arguments = QStringList{u"--output"_s, target} + arguments;

        const Outcome outcome = run(arguments);

        QCOMPARE(outcome.exitCode, 1);
        QCOMPARE(outcome.output, QByteArray());
        // One count fails as a whole and names no file, while separate counts name the file whose
        // count overflowed; nothing reaches standard output, not even the rows of the file counted
        // before it.
        QCOMPARE(outcome.errors, u"glyphtally: "_s + (separate ? full + u": "_s : QString()) + u"Overflow\n"_s);
        // With --output or without it, the older file keeps its bytes.
        QCOMPARE(contentOf(target), QByteArray("older rows"));
    }

    // Rows are kept back until the count is done, past memory's share into a temporary
    // file: standard output gets every byte the output file gets.
    void aLongOutputComesWhole()
    {
        QStringList inputs{u"--separate"_s, u"--codepage"_s, u"UTF-8"_s};
        for (int k = 0; k < 4; ++k)
            inputs << file(u"many-%1.txt"_s.arg(k), distinctCharacters(0x4E00 + char32_t(k) * 30000, 30000));
        const QString target = folder_.filePath(u"long.txt"_s);

        const Outcome toStandardOutput = run(inputs);
        const Outcome toFile = run(QStringList{u"--output"_s, target} + inputs);

        QCOMPARE(toStandardOutput.exitCode, 0);
        QCOMPARE(toFile.exitCode, 0);
        QVERIFY(toStandardOutput.output.size() > 4 * 1024 * 1024);
        // Standard output and the output file must match byte for byte.
        QVERIFY(toStandardOutput.output == contentOf(target));
    }

    // Shards counted apart and merged say what one count says, on both streams.
    void aMergeSaysWhatOneCountSays_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("one count") << QStringList{};
        QTest::newRow("separate counts") << QStringList{u"--separate"_s};
    }

    void aMergeSaysWhatOneCountSays()
    {
        QFETCH(QStringList, options);
        const QString one = file(u"one.txt"_s, "eetee\r\n");
        const QString missing = folder_.filePath(u"missing.txt"_s);
        const QString two = file(u"two.txt"_s, "t\xE9");
        const QString first = folder_.filePath(u"first.partial"_s), second = folder_.filePath(u"second.partial"_s);
        // The shard's count is whole: its unreadable file is in it, for the merge to tell.
        QCOMPARE(run(options + QStringList{u"--partial"_s, u"--output"_s, first, one, missing}).exitCode, 0);
        QCOMPARE(run(options + QStringList{u"--partial"_s, u"--output"_s, second, two}).exitCode, 0);

        // One count over the same files, in the shards' order, with the missing file between them.
        const Outcome single = run(options + QStringList{one, missing, two});
        const Outcome merged = runCommand(u"--merge"_s, {first, second});

        // Output, error text and exit code all match, so the merge reports the shard's unreadable
        // file just as the single count does.
        QCOMPARE(merged.output, single.output);
        QCOMPARE(merged.errors, single.errors);
        QCOMPARE(merged.exitCode, single.exitCode);
        QCOMPARE(single.errors, u"glyphtally: "_s + missing + u": File not found\n"_s);
    }

    void aMergeRefusesWhatItCannotMerge_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message"); // after "glyphtally: PATH: "
        QTest::addColumn<int>("exitCode");
        // Exit code 2 goes with refusing what was asked for (not a partial count, another version,
        // another kind of count, the output among the inputs); 1 goes with a file missing or cut
        // short.
        QTest::newRow("not a partial count") << u"text"_s << u"not a partial count"_s << 2;
        QTest::newRow("another version") << u"version"_s
                                         << u"partial count of format version 9; this glyphtally reads version 1"_s
                                         << 2;
        QTest::newRow("truncated") << u"truncated"_s << u"truncated partial count"_s << 1;
        QTest::newRow("missing") << u"missing"_s << u"File not found"_s << 1;
        QTest::newRow("made as separate counts")
            << u"separate"_s
            << u"made as text files, separate counts, read in windows-1252, code page windows-1252, unlike "_s << 2;
        QTest::newRow("the output among the inputs") << u"output"_s << u"the output file is one of the inputs ("_s << 2;
    }

    void aMergeRefusesWhatItCannotMerge()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QFETCH(int, exitCode);
        const QString good = folder_.filePath(u"good.partial"_s), bad = folder_.filePath(u"bad.partial"_s);
        const QString input = file(u"in.txt"_s, "some text");
        // good is one partial count; bad is made from the same input as separate counts, so
        // merging the two untouched is the separate row.
        QCOMPARE(run({u"--partial"_s, u"--output"_s, good, input}).exitCode, 0);
        QCOMPARE(run({u"--partial"_s, u"--separate"_s, u"--output"_s, bad, input}).exitCode, 0);
        // Every other kind of damage starts from good's bytes: byte 8 set to 9 reads as format
        // version 9, and chopping the last byte cuts the file short.
        QByteArray bytes = contentOf(good);
        if (damage == u"text"_s)
            bytes = "e\t4\r\n";
        else if (damage == u"version"_s)
            bytes[8] = 9;
        else if (damage == u"truncated"_s)
            bytes.chop(1);
        // For output the bytes are unchanged, so bad becomes a sound copy of good, and only naming
        // it as the output can be refused.
        if (damage == u"missing"_s)
            QFile::remove(bad);
        else if (damage != u"separate"_s)
            file(u"bad.partial"_s, bytes);
        // Taken after the damage, so the last check shows that a refused merge leaves bad as it
        // was, even when bad is the output.
        const QByteArray before = contentOf(bad);
        QStringList arguments{good, bad};
        if (damage == u"output"_s)
            arguments = QStringList{u"--output"_s, bad} + arguments;

        const Outcome outcome = runCommand(u"--merge"_s, arguments);

        QCOMPARE(outcome.exitCode, exitCode);
        QCOMPARE(outcome.output, QByteArray());
        QVERIFY2(outcome.errors.startsWith(u"glyphtally: "_s + bad + u": "_s + message), qPrintable(outcome.errors));
        QCOMPARE(contentOf(bad), before);
    }

    // Under UTF-8 a text run falls back on the page of a setting: a bad one is the setting's
    // fault, told once, not a failure of every file.
    void aBadFallbackSettingIsASettingError()
    {
        // The locale is set back before any check, so a failing check cannot leave later tests
        // running under UTF-8.
        locale_ = u"C.UTF-8"_s;
        const Outcome outcome = runCommand(u"--count"_s, {file(u"in.txt"_s, "q")}, "FallbackCodePage=klingon\n");
        locale_ = u"C"_s;
        QCOMPARE(outcome.exitCode, 1);
        static const QRegularExpression message(
            uR"(^glyphtally: /\S+/Marlowind\.ini: setting "FallbackCodePage": Unknown code page "klingon"\n$)"_s);
        QVERIFY2(message.match(outcome.errors).hasMatch(), qPrintable(outcome.errors));
        QCOMPARE(outcome.output, QByteArray());
    }

    // The command line was fine, so this is no usage error: the message names the file that
    // holds the setting.
    void aBadCodePageSettingIsASettingError()
    {
        // In the C locale, a CodePage setting that names no page fails the run with exit code 1
        // and no rows.
        const Outcome outcome = run({file(u"in.txt"_s, "q")}, u"klingon"_s);
        QCOMPARE(outcome.exitCode, 1);
        static const QRegularExpression message(
            uR"(^glyphtally: /\S+/Marlowind\.ini: setting "CodePage": Unknown code page "klingon"\n$)"_s);
        QVERIFY2(message.match(outcome.errors).hasMatch(), qPrintable(outcome.errors));
        QCOMPARE(outcome.output, QByteArray());
    }

    // Every character comes back as it was counted; a byte-order mark, where the encoding
    // has one, comes once at the very start.
    void everyFormatReadsBackWhole_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QString>("expected");
        // Counts from six down to one decide the row order; each format must spell every character
        // as it is.
        const QString tsv = u"Ж\t6\r\nж\t5\r\né\t4\r\n中\t3\r\nΑ\t2\r\n\u20AC\t1\r\n"_s;
        const QString csv = u"Character,Count\r\nЖ,6\r\nж,5\r\né,4\r\n中,3\r\nΑ,2\r\n\u20AC,1\r\n"_s;
        QTest::newRow("tsv in the code page") << QStringList{} << QByteArray("UTF-8") << QByteArray() << tsv;
        QTest::newRow("csv in UTF-16") << QStringList{u"--format"_s, u"csv"_s, u"--encoding"_s, u"UTF-16"_s}
                                       << QByteArray("UTF-16") << QByteArray("\xFF\xFE") << csv;
        QTest::newRow("tsv in UTF-16BE, which has no mark")
            << QStringList{u"--encoding"_s, u"UTF-16BE"_s} << QByteArray("UTF-16BE") << QByteArray() << tsv;
        QTest::newRow("tsv in UTF-32") << QStringList{u"--encoding"_s, u"UTF-32"_s} << QByteArray("UTF-32")
                                       << QByteArray("\xFF\xFE\x00\x00") << tsv;
        QTest::newRow("json") << QStringList{u"--format"_s, u"json"_s} << QByteArray("UTF-8") << QByteArray()
                              << QString();
        QTest::newRow("json, UTF-8 named") << QStringList{u"--format"_s, u"json"_s, u"--encoding"_s, u"utf8"_s}
                                           << QByteArray("UTF-8") << QByteArray() << QString();
    }

    void everyFormatReadsBackWhole()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, mark);
        QFETCH(QString, expected);
        // Six characters from several scripts, each repeated a different number of times.
        const QString text = u"ЖЖЖЖЖЖжжжжжéééé中中中ΑΑ\u20AC"_s;
        const QString input = file(u"scripts.txt"_s, text.toUtf8());

        // The code page is named, so the rows do not depend on the locale of the test.
        const Outcome outcome = run(options + QStringList{u"--codepage"_s, u"UTF-8"_s, input});

        QCOMPARE(outcome.exitCode, 0);
        QVERIFY(outcome.output.startsWith(mark));
        // Decoding the whole output checks that every byte is valid in the named encoding.
        auto decode = QStringDecoder(encoding.constData());
        QVERIFY(decode.isValid());
        const QString written = decode(outcome.output);
        QVERIFY(!decode.hasError());
        // QStringDecoder drops a leading mark by default, so a U+FEFF left here would be a mark
        // repeated after the start.
        QVERIFY(!written.contains(QChar(0xFEFF)));
        // An empty expectation marks the JSON rows, which are checked by parsing instead.
        if (!expected.isEmpty()) {
            QCOMPARE(written, expected);
            return;
        }
        QJsonParseError error{};
        const QJsonArray rows = QJsonDocument::fromJson(outcome.output, &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QString characters;
        // Joining the characters in row order checks both the order and that each character has
        // exactly one row; codePoint must equal the first code point of its character.
        for (const QJsonValue row : rows) {
            characters += row[u"character"_s].toString();
            QCOMPARE(char32_t(row[u"codePoint"_s].toInteger()), row[u"character"_s].toString().toUcs4().front());
        }
        QCOMPARE(characters, u"Жжé中Α\u20AC"_s);
    }

    void aPathAfterDoubleDashMayBeginWithADash()
    {
        file(u"-dash.txt"_s, "d");
        // The child inherits the working folder, so the relative -dash.txt resolves inside the
        // test folder; the change also holds for the rest of this process.
        QDir::setCurrent(folder_.path());
        const Outcome outcome = run({u"--"_s, u"-dash.txt"_s});
        QCOMPARE(outcome.output, QByteArray("d\t1\r\n"));
    }
};

QTEST_GUILESS_MAIN(HeadlessCounterTest)
#include "tst_headlesscounter.moc"
