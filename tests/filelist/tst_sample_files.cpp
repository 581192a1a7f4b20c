// The sample files beside the program: the scrambled list recorded at the first start,
// loading it into the file list, and the offer to open the sample folder.

#include "FileListTestSupport.h"
#include "platform/AnsiCodePage.h"
#include "platform/native/IniSettingsStore.h"
#include "window/SampleFiles.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// Unscrambling the window's stored text with this key gives the plain list back, so these tests
// scramble with the same key the window records with.
const QString Key = QString::fromUtf16(SampleListKey);
// Compared whole against the shown and requested messages, so it must match the window's text
// character for character.
const QString Question = u"Would you like this software to open the folder where these sample files are stored (so "
                         u"that you can view them before working with them)?"_s;

// Every character with a code from 1 to 255 in the page.
QString allCodes(const AnsiCodePage& page)
{
    // Byte 0 is left out; bytes 1 to 255 are decoded together through the page.
    QByteArray bytes;
    for (int code = 1; code <= 255; ++code)
        bytes += static_cast<char>(code);
    return page.decode(bytes);
}

// A window whose program folder holds the sample files when it starts.
struct Window : WindowOverFakes
{
    // The window is built not started, so the sample files exist before startUp runs its
    // first-start step, which records them.
    explicit Window(const QStringList& samples = {u"a.txt"_s, u"b.doc"_s, u"c.txt"_s}) : WindowOverFakes(NotStarted{})
    {
        makeFiles(sampleFolder(), samples);
        form.startUp();
    }
    QString sampleFolder() const { return ts.programFolder.path() + u"/Samples"_s; }
    QStringList samplePaths(const QStringList& names) const { return under(sampleFolder(), names); }
    // The scrambled record as the fake settings hold it under Snapshot.
    QString stored() const { return ts.settings.values.value(u"Snapshot"_s); }
};

} // namespace

class SampleFilesTest : public QObject
{
    Q_OBJECT

    OwnConfigHome configHome;

private slots:

    // The record is the full sample paths joined by a bar, as in
    // .../Samples/a.txt|.../Samples/b.doc. Scrambling keeps its length but must change its
    // characters.
    void firstStartRecordsTheSamplesScrambled()
    {
        Window window({u"a.txt"_s, u"b.doc"_s});
        const QString recorded = window.samplePaths({u"a.txt"_s, u"b.doc"_s}).join(u'|');

        FakeEventLoop loop;
        QCOMPARE(unscrambleText(window.stored(), Key, AnsiCodePage(), loop), recorded);
        QCOMPARE(window.stored().size(), recorded.size());
        QVERIFY(window.stored() != recorded);
    }

    // With no sample files made, startup still writes Snapshot. contains() tells a written empty
    // text apart from a key never written.
    void missingSampleFolderRecordsTheEmptyText()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();

        QVERIFY(ts.settings.values.contains(u"Snapshot"_s));
        QCOMPARE(ts.settings.values.value(u"Snapshot"_s), QString());
    }

    // Scrambling adds the key letter's code to the character's code in the page, and a sum past
    // 255 has 255 taken off. For example, ¶ is 182, and 182 + 118 = 300, which becomes 45, the
    // hyphen.
    void scrambleWrapsBy255_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scrambled");
        QTest::addColumn<bool>("reversible");
        // The first key letter "v" is 118.
        QTest::newRow("sum 300 becomes 45") << u"\u00B6"_s << u"-"_s << true;
        // In windows-1252 ‰ is 137, so 137 + 118 is exactly 255, which stays.
        QTest::newRow("sum 255 stays") << u"\u2030"_s << u"\u00FF"_s << true;
        // Š is 138, so 138 + 118 = 256, which wraps to 1.
        QTest::newRow("sum 256 becomes 1") << u"\u0160"_s << u"\u0001"_s << true;
        // The ninth letter is scrambled with the first key letter again, so it matches the first
        // output.
        QTest::newRow("the key starts again after its eighth letter")
            << u"aaaaaaaaa"_s << u"\u00D7\u00C6\u00CF\u00C5\u00D3\u00C2\u00CC\u00C6\u00D7"_s << true;
        // 中 is outside the page and counts as ?, code 63; 63 + 118 = 181, which is µ. Unscrambling
        // gives back ?, not 中, so the round trip fails.
        QTest::newRow("a character outside the page counts as ?") << u"\u4E2D"_s << u"\u00B5"_s << false;
    }

    void scrambleWrapsBy255()
    {
        QFETCH(QString, text);
        QFETCH(QString, scrambled);
        QFETCH(bool, reversible);
        FakeEventLoop loop;
        QCOMPARE(scrambleText(text, Key, AnsiCodePage(), loop), scrambled);
        // The round trip's equality must match the row's flag.
        QCOMPARE(unscrambleText(scrambled, Key, AnsiCodePage(), loop) == text, reversible);
    }

    void scramblingIsReversedExactly_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("text");
        // The default page is the one the rows below name windows-1252.
        const AnsiCodePage western;
        const AnsiCodePage cyrillic(u"windows-1251"_s);
        // Every code from 1 to 255, wrapping sums included, must come back unchanged.
        QTest::newRow("every code of windows-1252") << western.name() << allCodes(western);
        QTest::newRow("every code of windows-1251") << cyrillic.name() << allCodes(cyrillic);
        QTest::newRow("a sample list")
            << western.name() << u"/opt/Glyphtally/Samples/Accents.txt|/opt/Glyphtally/Samples/Digits and tabs.txt"_s;
    }

    void scramblingIsReversedExactly()
    {
        QFETCH(QString, codePage);
        QFETCH(QString, text);
        const AnsiCodePage page(codePage);
        FakeEventLoop loop;
        const QString scrambled = scrambleText(text, Key, page, loop);
        // The window stays responsive: one yield per character.
        QCOMPARE(loop.yields, text.size());

        QCOMPARE(scrambled.size(), text.size());
        QCOMPARE(unscrambleText(scrambled, Key, page, loop), text);
    }

    // Two loads add each sample only once, but each call asks the question, giving two requests.
    void samplesAreLoadedOnceHoweverOftenAsked()
    {
        Window window;
        window.loadSampleFiles();
        window.loadSampleFiles();

        QCOMPARE(window.entries(), window.samplePaths({u"a.txt"_s, u"b.doc"_s, u"c.txt"_s}));
        QCOMPARE(window.ts.messages.requests().size(), 2);
        // The exact request expected: the question, the window's title, Yes and No buttons, and no
        // icon.
        const MessageRequest question{Question, window.form.applicationTitle(), MessageButtons::YesNo,
                                      MessageIcon::None};
        QCOMPARE(window.ts.messages.requests().front(), question);
        QVERIFY(window.ts.shell.openedFolders.isEmpty()); // the fake answers No
    }

    void yesOpensTheSampleFolder()
    {
        Window window;
        // A queued Yes answers the next question, and the folder is opened with a trailing
        // separator.
        window.ts.messages.queueAnswer(MessageAnswer::Yes);
        window.loadSampleFiles();

        QCOMPARE(window.ts.shell.openedFolders, QStringList{window.ts.programFolder.path() + u"/Samples/"_s});
    }

    // Entries are compared with letter case, so samples/A.TXT doesn't stop a.txt being added, and
    // the older entry stays first.
    void entryDifferingInLetterCaseIsAnotherEntry()
    {
        Window window({u"a.txt"_s});
        const QString otherCase = window.ts.programFolder.path() + u"/samples/A.TXT"_s;
        window.form.fileList().addItem(otherCase);
        window.loadSampleFiles();

        QCOMPARE(window.entries(), QStringList{otherCase} + window.samplePaths({u"a.txt"_s}));
    }

    void nothingToAddStillAsks_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("program folder moved since the first start") << u"moved"_s;
        QTest::newRow("no list recorded") << u"absent"_s;
    }

    // When moved, the record names paths under the old folder, which no longer exist, so none are
    // added. When absent, there is no record to unscramble. Either way the question is still shown
    // once.
    void nothingToAddStillAsks()
    {
        QFETCH(QString, change);
        Window window;
        if (change == u"moved"_s)
            QVERIFY(QDir().rename(window.sampleFolder(), window.sampleFolder() + u" moved"_s));
        else
            window.ts.settings.values.remove(u"Snapshot"_s);
        window.loadSampleFiles();

        QVERIFY(window.entries().isEmpty());
        QCOMPARE(window.ts.messages.shown(), QStringList{Question});
    }

    // An unknown code page fails before the question. The error report is then the only message
    // and no file is added, and its text names the button's click handler as the place.
    void failureBeforeTheQuestionEndsTheHandler()
    {
        Window window;
        window.ts.settings.values.insert(u"CodePage"_s, u"no-such-page"_s);
        window.loadSampleFiles();

        QVERIFY(window.entries().isEmpty());
        QCOMPARE(window.ts.messages.shown().size(), 1);
        QVERIFY(window.ts.messages.shown().front().contains(
            u"\r\nin Ostrevan2021/08/31.Form1.PushButton10_Click at line 100\r\r"_s));
    }

    // Writes all 255 codes through the real store and reads them back twice: once through the
    // store, and once through QSettings on a copy of the file.
    void settingsFileKeepsEveryCodeAsWritten()
    {
        const QString text = allCodes(AnsiCodePage());
        IniSettingsStore().write(u"Snapshot"_s, text);

        QCOMPARE(IniSettingsStore().read(u"Snapshot"_s, {}), text);
        // A fresh parse of the file itself, past the process's cache of it.
        const QString copy = configHome.folder.path() + u"/copy.ini"_s;
        // QFile::copy won't overwrite, so a copy left by an earlier run is removed first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(configHome.iniFile(), copy));
        QCOMPARE(QSettings(copy, QSettings::IniFormat).value(u"Glyphtally/Snapshot"_s).toString(), text);
    }

    // Two windows share one real settings file: the first records the samples at startup, and the
    // second loads them with its button.
    void recordedSamplesSurviveARestart()
    {
        TestServices ts;
        // Letters beyond ASCII in the program's folder give many kinds of scrambled codes.
        const QString programFolder = ts.programFolder.path() + u"/Prögram Fïles € ‰ (x86)"_s;
        makeFiles(programFolder + u"/Samples"_s, {u"Accents.txt"_s, u"Digits and tabs.txt"_s});
        {
            IniSettingsStore store;
            store.write(u"Snapshot"_s, QString()); // a first start, whatever ran before

            Services services = servicesWith(ts, store);
            services.programFolder = programFolder;
            MainWindow firstRun(services);
            firstRun.startUp();
        }
        // A new store and a new window can read the record only from the file the first run wrote.
        IniSettingsStore store;
        Services services = servicesWith(ts, store);
        services.programFolder = programFolder;
        MainWindow secondRun(services);
        secondRun.startUp();
        // PushButton10 is found by its object name, and its click loads the samples.
        findControl<QPushButton>(secondRun, u"PushButton10"_s)->click();

        QCOMPARE(secondRun.fileList().itemTexts(),
                 under(programFolder + u"/Samples"_s, {u"Accents.txt"_s, u"Digits and tabs.txt"_s}));
    }
};

// QTEST_MAIN builds a QApplication, which the window's widgets need.
QTEST_MAIN(SampleFilesTest)
#include "tst_sample_files.moc"
