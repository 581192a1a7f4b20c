#include "fakes/Fakes.h"
#include "platform/Failure.h"
#include "platform/spreadsheet/LibreOfficeProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// A stand-in program that writes the arguments it was started with, one a line, beside itself.
const QByteArray RecordingScript = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";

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

QStringList recordedArguments(const QString& program)
{
    QFile file(program + u".args"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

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
    QByteArray savedPath_;
    QTemporaryDir folder_;
    FakeSettingsStore settings_;

    QString onPath(const QString& name) const { return folder_.filePath(u"bin/"_s + name); }

private slots:
    void initTestCase() { savedPath_ = qgetenv("PATH"); }

    void init()
    {
        QVERIFY(folder_.isValid());
        QDir(folder_.filePath(u"bin"_s)).removeRecursively();
        QVERIFY(QDir().mkpath(folder_.filePath(u"bin"_s)));
        qputenv("PATH", QFile::encodeName(folder_.filePath(u"bin"_s)));
        settings_.values.clear();
    }

    void cleanupTestCase() { qputenv("PATH", savedPath_); }

    void theProgramIsTheSettingsOrTheFirstCalcOnThePath_data()
    {
        QTest::addColumn<QStringList>("programs"); // on the PATH; a trailing "!" leaves the file not executable
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected"); // name on the PATH, or empty: none
        QTest::addColumn<QStringList>("leadingArguments");
        const QStringList calcOnly{u"-n"_s};
        const QStringList office{u"--calc"_s, u"-n"_s};
        QTest::newRow("localc first") << QStringList{u"soffice"_s, u"libreoffice"_s, u"localc"_s} << QString()
                                      << u"localc"_s << calcOnly;
        QTest::newRow("libreoffice before soffice")
            << QStringList{u"soffice"_s, u"libreoffice"_s} << QString() << u"libreoffice"_s << office;
        QTest::newRow("soffice alone") << QStringList{u"soffice"_s} << QString() << u"soffice"_s << office;
        QTest::newRow("a file that cannot run is no program")
            << QStringList{u"localc!"_s, u"soffice"_s} << QString() << u"soffice"_s << office;
        QTest::newRow("none found") << QStringList{} << QString() << QString() << QStringList{};
        QTest::newRow("the setting's program gets just the path")
            << QStringList{u"localc"_s, u"mycalc"_s} << u"mycalc"_s << u"mycalc"_s << QStringList{};
        QTest::newRow("the setting's program missing: nothing else is tried")
            << QStringList{u"localc"_s} << u"nocalc"_s << QString() << QStringList{};
    }

    void theProgramIsTheSettingsOrTheFirstCalcOnThePath()
    {
        QFETCH(QStringList, programs);
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        QFETCH(QStringList, leadingArguments);
        for (QString name : programs) {
            const bool executable = !name.endsWith(u'!');
            name.remove(u'!');
            makeProgram(onPath(name), RecordingScript, executable);
        }
        if (!setting.isEmpty())
            settings_.values[u"SpreadsheetProgram"_s] = setting;
        LibreOfficeProgram program(settings_);

        QCOMPARE(program.isInstalled(), !expected.isEmpty());
        const auto launch = program.launchFor(u"/tmp/book.xlsx"_s);
        QCOMPARE(launch.has_value(), !expected.isEmpty());
        if (launch) {
            QCOMPARE(launch->program, onPath(expected));
            QCOMPARE(launch->arguments, leadingArguments + QStringList{u"/tmp/book.xlsx"_s});
        }
    }

    void aSettingMayNameAProgramByItsPath()
    {
        const QString elsewhere = folder_.filePath(u"elsewhere/calc"_s);
        makeProgram(elsewhere, RecordingScript);
        settings_.values[u"SpreadsheetProgram"_s] = elsewhere;
        LibreOfficeProgram program(settings_);

        const auto launch = program.launchFor(u"/tmp/book.xlsx"_s);

        QVERIFY(launch);
        QCOMPARE(launch->program, elsewhere);
    }

    void theWorkbookPathReachesTheProgramAsOneArgumentUntouched()
    {
        makeProgram(onPath(u"localc"_s), RecordingScript);
        const QString planted = folder_.filePath(u"planted"_s);
        const QString workbook = folder_.filePath(u"my book $(touch "_s + planted + u") ; `touch x`.xlsx"_s);
        LibreOfficeProgram program(settings_);

        program.openAsNewDocument(workbook);

        QTRY_COMPARE(recordedArguments(onPath(u"localc"_s)), (QStringList{u"-n"_s, workbook}));
        QVERIFY(!QFile::exists(planted));
    }

    void aProgramThatCannotBeStartedFailsWith429_data()
    {
        QTest::addColumn<QStringList>("programs");
        QTest::newRow("none on the path") << QStringList{};
        QTest::newRow("its interpreter is missing") << QStringList{u"localc"_s};
    }

    void aProgramThatCannotBeStartedFailsWith429()
    {
        QFETCH(QStringList, programs);
        for (const QString& name : programs)
            makeProgram(onPath(name), "#!/nonexistent/interpreter\n");
        LibreOfficeProgram program(settings_);

        QCOMPARE(failureNumber([&] { program.openAsNewDocument(u"/tmp/book.xlsx"_s); }),
                 std::optional<int>(errors::CannotCreateObject));
    }
};

QTEST_GUILESS_MAIN(SpreadsheetProgramTest)
#include "tst_spreadsheetprogram.moc"
