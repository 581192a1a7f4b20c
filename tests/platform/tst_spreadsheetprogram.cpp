/*
 * Checks how DesktopSpreadsheetProgram picks a spreadsheet program and starts it. A temporary
 * folder is the only PATH entry and XDG data location, and small shell scripts stand in for the
 * real programs and for xdg-mime. Each test builds the files its row needs in the folder that init
 * empties, fills the fake settings store, constructs the program object, and then checks either
 * launchFor's program and arguments or what a recording script wrote after openAsNewDocument.
 * initTestCase saves the environment variables that init overwrites for every test, and
 * cleanupTestCase puts them back.
 */
#include "fakes/Fakes.h"
#include "platform/Failure.h"
#include "platform/spreadsheet/DesktopSpreadsheetProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// A stand-in program that writes the arguments it was started with, one a line, beside itself.
const QByteArray RecordingScript = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";

// Creates the parent folders, writes script and, when executable, adds only the owner's execute
// bit. A QVERIFY failing here returns from this helper alone, but the calling test is still marked
// failed. Non-executable files are used for desktop entries and for the rows whose names end in
// "!".
void makeProgram(const QString& path, const QByteArray& script, bool executable = true)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

// Reads the "<program>.args" file that RecordingScript writes. It returns an empty list while the
// script has not run yet, so QTRY_COMPARE keeps polling. SkipEmptyParts drops the empty piece
// after the last newline.
QStringList recordedArguments(const QString& program)
{
    QFile file(program + u".args"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Runs action and returns the number of any Failure it throws, or nullopt if it returns normally.
// Exceptions of other types pass through.
std::optional<int> failureNumber(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return failure.number();
    }
    return std::nullopt;
}

} // namespace

class SpreadsheetProgramTest : public QObject
{
    Q_OBJECT

private:
    // The environment as it was before the test case, restored in cleanupTestCase.
    QByteArray savedPath_, savedDataDirs_, savedDataHome_;
    // Created once for the whole test case; init clears its bin, share and home subfolders before
    // each test.
    QTemporaryDir folder_;
    // Cleared in init; tests set only the "SpreadsheetProgram" key.
    FakeSettingsStore settings_;

    // A path inside bin, which init makes the whole PATH.
    QString onPath(const QString& name) const { return folder_.filePath(u"bin/"_s + name); }

    // The desktop: xdg-mime names handler as the program for workbooks, and its entry is
    // installed or not.
    void setDesktopDefault(const QString& handler, bool installed)
    {
        // The fake xdg-mime prints handler only for the exact query of the default handler for the
        // xlsx MIME type. For any other arguments the failed test makes it print nothing and exit
        // non-zero.
        makeProgram(onPath(u"xdg-mime"_s), "#!/bin/sh\n[ \"$*\" = 'query default "
                                           "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' ] && "
                                           "echo " +
                                               handler.toUtf8() + "\n");
        // The entry goes under share/applications, which init makes XDG_DATA_DIRS, so it counts as
        // installed.
        if (installed)
            makeProgram(folder_.filePath(u"share/applications/"_s + handler), "[Desktop Entry]\n", false);
    }

private slots:
    void initTestCase()
    {
        savedPath_ = qgetenv("PATH");
        savedDataDirs_ = qgetenv("XDG_DATA_DIRS");
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
    }

    void init()
    {
        // The folder is made only once, so its validity is checked before every test that relies
        // on it.
        QVERIFY(folder_.isValid());
        // Removes the previous row's programs and desktop entries so they cannot change this row's
        // outcome.
        for (const QString& sub : {u"bin"_s, u"share"_s, u"home"_s})
            QDir(folder_.filePath(sub)).removeRecursively();
        QVERIFY(QDir().mkpath(folder_.filePath(u"bin"_s)));
        // With only bin on PATH, programs installed on the real machine are never found.
        qputenv("PATH", QFile::encodeName(folder_.filePath(u"bin"_s)));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(folder_.filePath(u"share"_s)));
        // Points the user's data home at an empty folder, so the real user's desktop entries are
        // not seen.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder_.filePath(u"home"_s)));
        settings_.values.clear();
    }

    void cleanupTestCase()
    {
        qputenv("PATH", savedPath_);
        qputenv("XDG_DATA_DIRS", savedDataDirs_);
        qputenv("XDG_DATA_HOME", savedDataHome_);
    }

    // The rows fix the order of choice: the setting alone if one is set, then the desktop default
    // through xdg-open or else gio, then localc, libreoffice, soffice and gnumeric on PATH. For
    // example, a libreoffice-calc.desktop default with xdg-open present still starts libreoffice
    // with --calc -n, not xdg-open.
    void theProgramIsTheSettingsTheDesktopsOrTheFirstOnThePath_data()
    {
        QTest::addColumn<QStringList>("programs"); // on the PATH; a trailing "!" leaves the file not executable
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("desktopDefault"); // what xdg-mime names; a trailing "!": not installed
        QTest::addColumn<QString>("expected");       // name on the PATH, or empty: none
        QTest::addColumn<QStringList>("leadingArguments");
        const QStringList calcOnly{u"-n"_s};
        const QStringList office{u"--calc"_s, u"-n"_s};
        const QStringList gio{u"open"_s};
        QTest::newRow("localc first") << QStringList{u"soffice"_s, u"libreoffice"_s, u"localc"_s} << QString()
                                      << QString() << u"localc"_s << calcOnly;
        QTest::newRow("libreoffice before soffice")
            << QStringList{u"soffice"_s, u"libreoffice"_s} << QString() << QString() << u"libreoffice"_s << office;
        QTest::newRow("soffice alone") << QStringList{u"soffice"_s} << QString() << QString() << u"soffice"_s << office;
        QTest::newRow("LibreOffice before Gnumeric")
            << QStringList{u"gnumeric"_s, u"soffice"_s} << QString() << QString() << u"soffice"_s << office;
        QTest::newRow("Gnumeric alone") << QStringList{u"gnumeric"_s} << QString() << QString() << u"gnumeric"_s
                                        << QStringList{};
        QTest::newRow("a file that cannot run is no program")
            << QStringList{u"localc!"_s, u"soffice"_s} << QString() << QString() << u"soffice"_s << office;
        QTest::newRow("none found") << QStringList{} << QString() << QString() << QString() << QStringList{};
        QTest::newRow("the setting's program gets just the path")
            << QStringList{u"localc"_s, u"mycalc"_s, u"xdg-open"_s} << u"mycalc"_s << u"gnumeric.desktop"_s
            << u"mycalc"_s << QStringList{};
        QTest::newRow("the setting's program missing: nothing else is tried")
            << QStringList{u"localc"_s, u"xdg-open"_s} << u"nocalc"_s << u"gnumeric.desktop"_s << QString()
            << QStringList{};
        QTest::newRow("the desktop's program through xdg-open, before any on the PATH")
            << QStringList{u"localc"_s, u"xdg-open"_s, u"gio"_s} << QString() << u"gnumeric.desktop"_s << u"xdg-open"_s
            << QStringList{};
        QTest::newRow("the desktop's program through gio without xdg-open")
            << QStringList{u"gio"_s} << QString() << u"calligrasheets.desktop"_s << u"gio"_s << gio;
        QTest::newRow("the desktop's LibreOffice still opens a new document")
            << QStringList{u"xdg-open"_s, u"libreoffice"_s} << QString() << u"libreoffice-calc.desktop"_s
            << u"libreoffice"_s << office;
        QTest::newRow("a desktop default that is not installed is passed over")
            << QStringList{u"xdg-open"_s, u"gnumeric"_s} << QString() << u"gone.desktop!"_s << u"gnumeric"_s
            << QStringList{};
        QTest::newRow("no desktop default")
            << QStringList{u"xdg-open"_s, u"gnumeric"_s} << QString() << QString() << u"gnumeric"_s << QStringList{};
        QTest::newRow("a desktop default and no opener")
            << QStringList{u"gnumeric"_s} << QString() << u"gnumeric.desktop"_s << u"gnumeric"_s << QStringList{};
    }

    void theProgramIsTheSettingsTheDesktopsOrTheFirstOnThePath()
    {
        QFETCH(QStringList, programs);
        QFETCH(QString, setting);
        QFETCH(QString, desktopDefault);
        QFETCH(QString, expected);
        QFETCH(QStringList, leadingArguments);
        // The name is taken by value so the "!" can be stripped; "localc!" makes a file named
        // localc without execute permission.
        for (QString name : programs) {
            const bool executable = !name.endsWith(u'!');
            name.remove(u'!');
            makeProgram(onPath(name), RecordingScript, executable);
        }
        // "gone.desktop!" makes xdg-mime name gone.desktop while leaving its entry file absent.
        if (!desktopDefault.isEmpty())
            setDesktopDefault(QString(desktopDefault).remove(u'!'), !desktopDefault.endsWith(u'!'));
        if (!setting.isEmpty())
            settings_.values[u"SpreadsheetProgram"_s] = setting;
        DesktopSpreadsheetProgram program(settings_);

        // isInstalled must agree with whether launchFor finds a program.
        QCOMPARE(program.isInstalled(), !expected.isEmpty());
        const auto launch = program.launchFor(u"/tmp/book.xlsx"_s);
        QCOMPARE(launch.has_value(), !expected.isEmpty());
        if (launch) {
            QCOMPARE(launch->program, onPath(expected));
            // The workbook path always comes last, after the row's leading arguments.
            QCOMPARE(launch->arguments, leadingArguments + QStringList{u"/tmp/book.xlsx"_s});
        }
    }

    // A setting holding a full path is used as it is, even though that folder is not on PATH.
    void aSettingMayNameAProgramByItsPath()
    {
        const QString elsewhere = folder_.filePath(u"elsewhere/calc"_s);
        makeProgram(elsewhere, RecordingScript);
        settings_.values[u"SpreadsheetProgram"_s] = elsewhere;
        DesktopSpreadsheetProgram program(settings_);

        const auto launch = program.launchFor(u"/tmp/book.xlsx"_s);

        QVERIFY(launch);
        QCOMPARE(launch->program, elsewhere);
    }

    void theWorkbookPathReachesTheProgramAsOneArgumentUntouched_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("desktopDefault");
        QTest::addColumn<QStringList>("leadingArguments");
        QTest::newRow("LibreOffice") << u"localc"_s << QString() << QStringList{u"-n"_s};
        QTest::newRow("the desktop's opener") << u"xdg-open"_s << u"gnumeric.desktop"_s << QStringList{};
    }

    void theWorkbookPathReachesTheProgramAsOneArgumentUntouched()
    {
        QFETCH(QString, program);
        QFETCH(QString, desktopDefault);
        QFETCH(QStringList, leadingArguments);
        makeProgram(onPath(program), RecordingScript);
        if (!desktopDefault.isEmpty())
            setDesktopDefault(desktopDefault, true);
        const QString planted = folder_.filePath(u"planted"_s);
        // The name holds a command substitution, a separator and backquotes. If the path ever went
        // through a shell, touch would create planted.
        const QString workbook = folder_.filePath(u"my book $(touch "_s + planted + u") ; `touch x`.xlsx"_s);
        DesktopSpreadsheetProgram spreadsheet(settings_);

        spreadsheet.openAsNewDocument(workbook);

        // The program is started separately, so QTRY_COMPARE polls until the recording script has
        // written its arguments or the timeout ends.
        QTRY_COMPARE(recordedArguments(onPath(program)), leadingArguments + QStringList{workbook});
        QVERIFY(!QFile::exists(planted));
    }

    void aProgramThatCannotBeStartedFailsWith429_data()
    {
        QTest::addColumn<QStringList>("programs");
        QTest::newRow("none on the path") << QStringList{};
        // The file exists and can be executed, but its #! interpreter does not exist, so it is
        // found yet fails to start.
        QTest::newRow("its interpreter is missing") << QStringList{u"localc"_s};
    }

    void aProgramThatCannotBeStartedFailsWith429()
    {
        QFETCH(QStringList, programs);
        for (const QString& name : programs)
            makeProgram(onPath(name), "#!/nonexistent/interpreter\n");
        DesktopSpreadsheetProgram program(settings_);

        // Whether no program is found or the one found cannot start, openAsNewDocument must throw
        // a Failure numbered CannotCreateObject.
        QCOMPARE(failureNumber([&] { program.openAsNewDocument(u"/tmp/book.xlsx"_s); }),
                 std::optional<int>(errors::CannotCreateObject));
    }
};

// Runs with a core application only, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(SpreadsheetProgramTest)
#include "tst_spreadsheetprogram.moc"
