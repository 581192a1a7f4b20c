/*
 * Tests the window's save-to-text-file command. Each test fills the results list and queues a save
 * name, or none to cancel, on the fake file dialogs. Some tests also queue a message answer or a
 * file-system failure, then call saveTextFile. The test then compares the file's bytes, the
 * messages shown, the event-loop yields and the mouse pointer. Each row becomes one line of
 * tab-separated cells ending in CR LF, encoded in the CodePage setting or, when that is unset, the
 * C locale's page. The yield hook samples the pointer, so the tests also check that the hourglass
 * is up at each yield and that the default pointer is back afterwards on success, cancel and
 * failure.
 */
#include "fakes/ResultsFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// Every expected error box is built from this handler name together with a failure and a number,
// through errorBoxText.
const QString Handler = u"PushButton6_Click"_s;

// A file that cannot be opened reads as "<missing>" rather than as empty bytes, so a file that was
// never created cannot pass for the empty-list case.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// QVERIFY in a void helper returns only from this helper; the failure is still recorded, and the
// calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The full path given to the dialog is quoted as it stands, with a space before the question mark,
// so the expected text must be built from the same name.
QString overwriteQuestion(const QString& name)
{
    return u"Are you sure you wish to overwrite "_s + name + u" ?"_s;
}

} // namespace

// Every slot drives a fresh window over fakes and inspects the fakes afterwards; the _data slots
// feed their rows to the slot of the same name.
class SaveTextFileTest : public QObject
{
    Q_OBJECT

private slots:
    // These tests write in the system page of the C locale, windows-1252.
    void initTestCase() { qputenv("LC_ALL", "C"); }

    // An empty codePage leaves the setting unset, so the C locale's page is used; separate
    // switches to three cells a row: path, character and count.
    void everyRowIsWrittenInTheCodePage_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<ResultRows>("rows");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("one count: two cells a line")
            << false << QString() << ResultRows{{{u"e"_s, u"120"_s}, true}, {{u"t"_s, u"95"_s}, true}}
            << QByteArray("e\t120\r\nt\t95\r\n");
        // The bool after the cells is the checked state: unchecked rows are written too, and
        // U+00A0 comes out as its single byte, neither trimmed as whitespace nor padded.
        QTest::newRow("unchecked rows too, nothing padded or trimmed")
            << false << QString() << ResultRows{{{u"\u00a0"_s, u"12"_s}, false}, {{u"x"_s, u"7"_s}, true}}
            << QByteArray("\xa0\t12\r\nx\t7\r\n");
        // Cells are joined with tabs and nothing is quoted, so a tab character as a cell gives
        // three tabs in a row: the path, a tab, the tab cell, a tab, then "12".
        QTest::newRow("separate counts: path, character and count")
            << true << QString()
            << ResultRows{{{u"/docs/a.txt"_s, u"e"_s, u"3"_s}, false}, {{u"/docs/b c.txt"_s, u"\t"_s, u"12"_s}, true}}
            << QByteArray("/docs/a.txt\te\t3\r\n/docs/b c.txt\t\t\t12\r\n");
        // Of the three characters, the first two have a byte in windows-1252 and the Cyrillic one
        // does not, so it becomes '?'.
        QTest::newRow("windows-1252 bytes, and ? for what the page cannot hold")
            << false << QString()
            << ResultRows{{{u"\u00e9"_s, u"4"_s}, false},
                          {{u"\u20ac"_s, u"2"_s}, false},
                          {{u"\u0416"_s, u"1"_s}, false}}
            << QByteArray("\xe9\t4\r\n\x80\t2\r\n?\t1\r\n");
        // Under windows-1251 the roles swap: the Cyrillic letter gets a byte and é becomes '?'.
        QTest::newRow("the configured code page")
            << false << u"windows-1251"_s << ResultRows{{{u"\u0416"_s, u"1"_s}, false}, {{u"\u00e9"_s, u"4"_s}, false}}
            << QByteArray("\xc6\t1\r\n?\t4\r\n");
        QTest::newRow("a UTF-8 page holds every character")
            << false << u"UTF-8"_s << ResultRows{{{u"\u0416"_s, u"1"_s}, false}, {{u"\u4E2D"_s, u"4"_s}, false}}
            << QByteArray("\xD0\x96\t1\r\n\xE4\xB8\xAD\t4\r\n");
        // 22 bytes: a 2-byte mark plus ten UTF-16LE code units, five for each row. The length is
        // passed explicitly because the literal holds zero bytes, which would otherwise end it
        // early.
        QTest::newRow("UTF-16: one mark, at the start")
            << false << u"UTF-16"_s << ResultRows{{{u"e"_s, u"1"_s}, false}, {{u"\u0416"_s, u"2"_s}, false}}
            << QByteArray("\xFF\xFE"
                          "e\0\t\0001\0\r\0\n\0\x16\x04\t\0002\0\r\0\n\0",
                          22);
        // With no rows the file must still be created, since contents would otherwise return
        // "<missing>".
        QTest::newRow("an empty list gives an empty file") << false << QString() << ResultRows{} << QByteArray("");
    }

    void everyRowIsWrittenInTheCodePage()
    {
        QFETCH(bool, separate);
        QFETCH(QString, codePage);
        QFETCH(ResultRows, rows);
        QFETCH(QByteArray, expected);
        WindowOverFakes window(separate ? CountMode::SeparateCountsPerFile : CountMode::OneCountForAllFiles);
        fillList(window.form.resultsList(), rows);
        if (!codePage.isEmpty())
            window.ts.settings.values[u"CodePage"_s] = codePage;
        QTemporaryDir folder;
        const QString name = folder.filePath(u"results.txt"_s);
        window.ts.fileDialogs.queueSaveName(name);
        // The hook runs on every yield to the event loop and records the pointer at that moment.
        QList<int> pointers;
        window.ts.eventLoop.onYield = [&](int) { pointers << window.form.mousePointer(); };

        window.saveTextFile();

        QCOMPARE(contents(name), expected);
        // Exactly one yield a row, each with the hourglass up; an empty list gives no yields and
        // an empty list of pointers.
        QCOMPARE(pointers, QList<int>(rows.size(), pointers::Hourglass));
        QCOMPARE(window.form.mousePointer(), pointers::Default);
        // No box at all, not even the overwrite question, because the file does not exist before
        // the save.
        QCOMPARE(window.ts.messages.shown(), QStringList{});
    }

    // The typed name has no extension even though the filter offers *.txt; the file must be
    // written under that exact name.
    void theDialogAsksForATextFileAndTheNameIsTakenAsTyped()
    {
        WindowOverFakes window;
        fillList(window.form.resultsList(), {{{u"e"_s, u"1"_s}, false}});
        QTemporaryDir folder;
        const QString name = folder.filePath(u"results"_s);
        window.ts.fileDialogs.queueSaveName(name);

        window.saveTextFile();

        QCOMPARE(window.ts.fileDialogs.saveRequests().size(), 1);
        const FileDialogRequest& request = window.ts.fileDialogs.saveRequests().constFirst();
        // The dialog opens with no name suggested.
        QCOMPARE(request.fileName, QString());
        QCOMPARE(request.title, u"Save List"_s);
        // The classic filter form: label and pattern pairs, each item followed by a pipe,
        // including the last.
        QCOMPARE(request.filter, u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"_s);
        QCOMPARE(contents(name), QByteArray("e\t1\r\n"));
        QVERIFY(!QFile::exists(name + u".txt"_s));
    }

    // No save name is queued, so the dialog comes back without one and the save is treated as
    // cancelled.
    void cancelWritesNothingAndAsksNothing()
    {
        WindowOverFakes window;
        fillList(window.form.resultsList(), {{{u"e"_s, u"1"_s}, false}});
        QTemporaryDir folder;

        window.saveTextFile();

        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
        QCOMPARE(window.ts.messages.shown(), QStringList{});
        // No yields means the row loop never began.
        QCOMPARE(window.ts.eventLoop.yields, 0);
        QCOMPARE(window.form.mousePointer(), pointers::Default);
    }

    void anExistingFileIsReplacedOnlyAfterYes_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no keeps the old file") << MessageAnswer::No << QByteArray("old content\r\n");
        QTest::newRow("yes replaces all of it") << MessageAnswer::Yes << QByteArray("e\t1\r\n");
    }

    // The old file is longer than the new content, so a Yes that left old bytes at the end would
    // show up in the comparison.
    void anExistingFileIsReplacedOnlyAfterYes()
    {
        QFETCH(MessageAnswer, answer);
        QFETCH(QByteArray, expected);
        WindowOverFakes window;
        fillList(window.form.resultsList(), {{{u"e"_s, u"1"_s}, true}});
        QTemporaryDir folder;
        const QString name = folder.filePath(u"old.txt"_s);
        writeFile(name, "old content\r\n");
        window.ts.fileDialogs.queueSaveName(name);
        // The queued answer is consumed by the overwrite question, the only box expected here.
        window.ts.messages.queueAnswer(answer);

        window.saveTextFile();

        // The question is a Yes/No box titled with the application title and without an icon,
        // asked exactly once.
        const MessageRequest question{overwriteQuestion(name), window.form.applicationTitle(), MessageButtons::YesNo,
                                      MessageIcon::None};
        QCOMPARE(window.ts.messages.requests(), QList<MessageRequest>{question});
        QCOMPARE(contents(name), expected);
    }

    // One box, not one a row: a table of thousands of rows would otherwise leave no way out.
    void aFileThatCannotBeCreatedIsReportedOnceAndNoRowIsWritten()
    {
        WindowOverFakes window;
        fillList(window.form.resultsList(), {{{u"e"_s, u"2"_s}, true}, {{u"t"_s, u"1"_s}, true}});
        QTemporaryDir folder;
        const QString name = folder.filePath(u"old.txt"_s);
        writeFile(name, "old content\r\n");
        window.ts.fileDialogs.queueSaveName(name);
        window.ts.messages.queueAnswer(MessageAnswer::Yes);
        // Creation fails only for this name, after Yes has been answered, so the old file must
        // survive a replace that never started.
        window.ts.fileSystem.createFailures.insert(name, Failure::permissionDenied());

        window.saveTextFile();

        // Two boxes: the question, then one error, even though two rows were still to be written.
        QCOMPARE(window.ts.messages.shown(),
                 (QStringList{overwriteQuestion(name), errorBoxText(Handler, Failure::permissionDenied(), 130)}));
        // No yield means the row loop was never entered once creation had failed.
        QCOMPARE(window.ts.eventLoop.yields, 0);
        QCOMPARE(window.form.mousePointer(), pointers::Default);
        QCOMPARE(contents(name), QByteArray("old content\r\n"));
    }

    void aWriteFailingMidwayLeavesTheOldFileWhole()
    {
        WindowOverFakes window(CountMode::SeparateCountsPerFile);
        fillList(window.form.resultsList(),
                 {{{u"/a.txt"_s, u"e"_s, u"2"_s}, true}, {{u"/a.txt"_s, u"t"_s, u"1"_s}, true}});
        QTemporaryDir folder;
        const QString name = folder.filePath(u"old.txt"_s);
        writeFile(name, "old content\r\n");
        window.ts.fileDialogs.queueSaveName(name);
        window.ts.messages.queueAnswer(MessageAnswer::Yes);
        // Every write through the fake file system fails with this failure.
        const Failure diskFull(61, u"Disk full"_s);
        window.ts.fileSystem.writeFailure = diskFull;

        window.saveTextFile();

        // The close reports that nothing was saved rather than leaving a half-written file.
        QCOMPARE(window.ts.messages.shown(),
                 (QStringList{overwriteQuestion(name), errorBoxText(Handler, diskFull, 138),
                              errorBoxText(Handler, diskFull, 138), errorBoxText(Handler, diskFull, 146)}));
        QCOMPARE(window.form.mousePointer(), pointers::Default);
        QCOMPARE(contents(name), QByteArray("old content\r\n"));
        // Only the old file remains, so no partial or temporary file is left beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{u"old.txt"_s});
    }

    void rowsClearedWhileYieldingAreReportedAndTheRestIsSaved()
    {
        WindowOverFakes window;
        fillList(window.form.resultsList(),
                 {{{u"e"_s, u"3"_s}, false}, {{u"t"_s, u"2"_s}, false}, {{u"x"_s, u"1"_s}, false}});
        QTemporaryDir folder;
        const QString name = folder.filePath(u"results.txt"_s);
        window.ts.fileDialogs.queueSaveName(name);
        // On the second yield the list is cleared. The file ends up with row one only, and two
        // boxes follow, so each row is read after its yield: rows two and three can no longer be
        // read.
        window.ts.eventLoop.onYield = [&](int yields) {
            if (yields == 2)
                window.clearResults();
        };

        window.saveTextFile();

        // The same error appears once for each lost row, and the rows saved before the clear are
        // kept.
        const QString unreadable = errorBoxText(Handler, Failure::indexOutOfBounds(), 142);
        QCOMPARE(window.ts.messages.shown(), (QStringList{unreadable, unreadable}));
        QCOMPARE(contents(name), QByteArray("e\t3\r\n"));
        QCOMPARE(window.form.mousePointer(), pointers::Default);
    }
};

QTEST_MAIN(SaveTextFileTest)
#include "tst_savetextfile.moc"
