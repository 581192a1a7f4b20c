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

struct Outcome
{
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

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder_.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return path;
    }

    Outcome run(const QStringList& arguments, const QString& codePageSetting = {})
    {
        QTemporaryDir configHome;
        if (!codePageSetting.isEmpty()) {
            QFile ini(configHome.filePath(u"Marlowind.ini"_s));
            if (!ini.open(QIODevice::WriteOnly) ||
                ini.write("[Glyphtally]\nCodePage=" + codePageSetting.toUtf8() + "\n") < 0)
                qFatal("cannot write the settings");
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_s, configHome.path());
        environment.insert(u"LC_ALL"_s, locale_);
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(GLYPHTALLY_EXECUTABLE), QStringList{u"--count"_s} + arguments);
        if (!process.waitForFinished(60000))
            qFatal("the counter did not finish");
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

private slots:
    void writesTheRowsAsTheResultsTextFile()
    {
        const QString one = file(u"one.txt"_s, "eetee\r\n");
        const QString two = file(u"two.txt"_s, "t\xE9");
        const Outcome outcome = run({one, two});
        QCOMPARE(outcome.output, QByteArray("e\t4\r\nt\t2\r\n\xE9\t1\r\n"));
        QCOMPARE(outcome.errors, QString());
        QCOMPARE(outcome.exitCode, 0);
    }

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
        const QString target = folder_.filePath(u"no/such/folder/rows.txt"_s);
        const Outcome outcome = run({u"--output"_s, target, file(u"in.txt"_s, "q")});
        QVERIFY(outcome.errors.startsWith(u"glyphtally: "_s + target + u": "_s));
        QCOMPARE(outcome.exitCode, 1);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no path") << QStringList{};
        QTest::newRow("options but no path") << QStringList{u"--separate"_s, u"--word"_s};
        QTest::newRow("unknown option") << QStringList{u"--fast"_s, u"x.txt"_s};
        QTest::newRow("output without a name") << QStringList{u"x.txt"_s, u"--output"_s};
        QTest::newRow("unknown code page") << QStringList{u"--codepage"_s, u"klingon"_s, u"x.txt"_s};
        QTest::newRow("unknown encoding") << QStringList{u"--encoding"_s, u"klingon"_s, u"x.txt"_s};
        QTest::newRow("JSON in anything but UTF-8")
            << QStringList{u"--format"_s, u"json"_s, u"--encoding"_s, u"UTF-16"_s, u"x.txt"_s};
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const Outcome outcome = run(arguments);
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY(outcome.errors.contains(u"usage: glyphtally --count"_s));
        QCOMPARE(outcome.output, QByteArray());
    }

    // The command line was fine, so this is no usage error: the message names the file that
    // holds the setting.
    void aBadCodePageSettingIsASettingError()
    {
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
        const QString text = u"ЖЖЖЖЖЖжжжжжéééé中中中ΑΑ\u20AC"_s;
        const QString input = file(u"scripts.txt"_s, text.toUtf8());

        // The code page is named, so the rows do not depend on the locale of the test.
        const Outcome outcome = run(options + QStringList{u"--codepage"_s, u"UTF-8"_s, input});

        QCOMPARE(outcome.exitCode, 0);
        QVERIFY(outcome.output.startsWith(mark));
        auto decode = QStringDecoder(encoding.constData());
        QVERIFY(decode.isValid());
        const QString written = decode(outcome.output);
        QVERIFY(!decode.hasError());
        QVERIFY(!written.contains(QChar(0xFEFF)));
        if (!expected.isEmpty()) {
            QCOMPARE(written, expected);
            return;
        }
        QJsonParseError error{};
        const QJsonArray rows = QJsonDocument::fromJson(outcome.output, &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QString characters;
        for (const QJsonValue row : rows) {
            characters += row[u"character"_s].toString();
            QCOMPARE(char32_t(row[u"codePoint"_s].toInteger()), row[u"character"_s].toString().toUcs4().front());
        }
        QCOMPARE(characters, u"Жжé中Α\u20AC"_s);
    }

    void aPathAfterDoubleDashMayBeginWithADash()
    {
        file(u"-dash.txt"_s, "d");
        QDir::setCurrent(folder_.path());
        const Outcome outcome = run({u"--"_s, u"-dash.txt"_s});
        QCOMPARE(outcome.output, QByteArray("d\t1\r\n"));
    }
};

QTEST_GUILESS_MAIN(HeadlessCounterTest)
#include "tst_headlesscounter.moc"
