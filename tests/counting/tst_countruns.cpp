/*
 * Drives the real main window over fakes through whole text runs and Word runs, and checks what a
 * user would see: the rows of the results list, the message boxes in order, the caption and
 * pointer at each pause, and an idle window at the end. Bench writes files and scripted document
 * texts. Tests hook the fakes' pause and message callbacks to change the list, the mode or the
 * results while a run is under way, or to read the state at the moment a box shows.
 */
#include "fakes/ScriptedDocumentReader.h"
#include "fakes/WindowOverFakes.h"
#include "platform/Failure.h"
#include "window/ErrorReportBox.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// The locations the expected error boxes name for the text run and the Word run.
// ErrorReportBox::compose combines one with a description and a label number.
const QString TextRunLocation = u"in Ostrevan2021/08/31.Form1.PushButton4_Click "_s;
const QString WordRunLocation = u"in Ostrevan2021/08/31.Form1.PushButton7_Click "_s;

enum class RunKind { Text, Word };

// The real window over fakes, with documents read from a script.
struct Bench : WindowOverFakes
{
    // Maps each path to its document text, read by every ScriptedDocumentReader the run makes. A
    // test may overwrite an entry after addFile.
    QHash<QString, QString> documents;

    Bench()
    {
        // The factory captures this, so a reader sees documents added after construction. A test
        // may replace the factory, as the case without a word processor does.
        ts.makeDocumentReader = [this] { return std::make_unique<ScriptedDocumentReader>(documents); };
    }

    // A file of the list: a text file with these bytes, and a document with this text.
    QString addFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = listFile(name, bytes);
        // The Word run reads the Latin-1 text of the same bytes, so for ASCII input both runs see
        // the same characters.
        documents.insert(path, QString::fromLatin1(bytes));
        return path;
    }

    QString missingFile()
    {
        // Only the path is listed; nothing here writes a file there.
        const QString path = folder.filePath(u"missing.txt"_s);
        form.fileList().addItem(path);
        return path;
    }

    void start(RunKind kind)
    {
        if (kind == RunKind::Text)
            countTextFiles();
        else
            countWordDocuments();
    }
};

} // namespace

class CountRunsTest : public QObject
{
    Q_OBJECT

private slots:
    void anEmptyListSaysNoFilesAdded_data()
    {
        QTest::addColumn<RunKind>("kind");
        QTest::newRow("text run") << RunKind::Text;
        QTest::newRow("word run") << RunKind::Word;
    }

    void anEmptyListSaysNoFilesAdded()
    {
        QFETCH(RunKind, kind);
        Bench bench;
        bench.start(kind);
        // The message carries the application title. Nothing is listed, and the run never yields
        // to the event loop before giving up.
        QCOMPARE(bench.ts.messages.shown(), QStringList{u"No files added."_s});
        QCOMPARE(bench.ts.messages.requests().front().title, bench.form.applicationTitle());
        QCOMPARE(bench.rows(), QStringList{});
        QCOMPARE(bench.ts.eventLoop.yields, 0);
        QVERIFY(bench.isIdle());
    }

    void aTextRunCountsAllFilesTogether_data()
    {
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("one x in each of two files") << QList<QByteArray>{"x", "x"} << QStringList{u"x|2"_s};
        // Rows are character|count. Line breaks leave no trace, and b, counted twice, comes before
        // a.
        QTest::newRow("line breaks give no row") << QList<QByteArray>{"ab\r\nb\r\n"} << QStringList{u"b|2"_s, u"a|1"_s};
        QTest::newRow("an empty file counts its joint space") << QList<QByteArray>{""} << QStringList{};
        // The expected row shows 0x80 read as U+20AC under the bench's default code page.
        QTest::newRow("tabs and code-page characters")
            << QList<QByteArray>{"\t\t\x80"} << QStringList{u"\t|2"_s, u"\u20AC|1"_s};
        // Even with 65537 'a's and a second file, the expected rows hold no space, although the
        // caption test counts one among the entries.
        QTest::newRow("chunk joints are spaces")
            << QList<QByteArray>{QByteArray(65537, 'a'), "b"} << QStringList{u"a|65537"_s, u"b|1"_s};
    }

    void aTextRunCountsAllFilesTogether()
    {
        QFETCH(QList<QByteArray>, files);
        QFETCH(QStringList, rows);
        Bench bench;
        for (int k = 0; k < files.size(); ++k)
            bench.addFile(u"f%1.txt"_s.arg(k), files[k]);
        bench.start(RunKind::Text);
        QCOMPARE(bench.rows(), rows);
        QCOMPARE(bench.ts.messages.shown(), QStringList{u"Done."_s});
        QVERIFY(bench.isIdle());
    }

    void separateCountsCountEachFileAlone_data()
    {
        QTest::addColumn<RunKind>("kind");
        QTest::newRow("text run") << RunKind::Text;
        QTest::newRow("word run") << RunKind::Word;
    }

    void separateCountsCountEachFileAlone()
    {
        QFETCH(RunKind, kind);
        Bench bench;
        bench.selectSeparateCounts();
        const QString one = bench.addFile(u"one.txt"_s, "aab");
        const QString two = bench.addFile(u"two.txt"_s, "b");
        bench.start(kind);
        // Separate rows take the form path|character|count, grouped by file in list order.
        QCOMPARE(bench.rows(), (QStringList{one + u"|a|2"_s, one + u"|b|1"_s, two + u"|b|1"_s}));
    }

    void startingAgainAppendsBelow()
    {
        Bench bench;
        bench.addFile(u"f.txt"_s, "ab");
        bench.start(RunKind::Text);
        bench.start(RunKind::Text);
        // A second run keeps the first run's rows and appends its own below them.
        QCOMPARE(bench.rows(), (QStringList{u"a|1"_s, u"b|1"_s, u"a|1"_s, u"b|1"_s}));
    }

    void anUnreadableFileIsReportedAndCountedAsEmpty_data()
    {
        QTest::addColumn<RunKind>("kind");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("label");
        QTest::addColumn<QStringList>("rowsOfTheMissingFile");
        const QString wordFailure = u"This file could not be found."_s;
        QTest::newRow("text, one count") << RunKind::Text << false << TextRunLocation << u"File not found"_s << 130
                                         << QStringList{};
        QTest::newRow("text, separate") << RunKind::Text << true << TextRunLocation << u"File not found"_s << 170
                                        << QStringList{};
        QTest::newRow("word, one count") << RunKind::Word << false << WordRunLocation << wordFailure << 124
                                         << QStringList{};
        // Only the Word run with separate counts gives the unreadable file a row, path|-1|-1.
        // Every case still counts good.txt and ends with Done.
        QTest::newRow("word, separate") << RunKind::Word << true << WordRunLocation << wordFailure << 152
                                        << QStringList{u"|-1|-1"_s};
    }

    void anUnreadableFileIsReportedAndCountedAsEmpty()
    {
        QFETCH(RunKind, kind);
        QFETCH(bool, separate);
        QFETCH(QString, location);
        QFETCH(QString, description);
        QFETCH(int, label);
        QFETCH(QStringList, rowsOfTheMissingFile);
        Bench bench;
        if (separate)
            bench.selectSeparateCounts();
        const QString missing = bench.missingFile();
        const QString good = bench.addFile(u"good.txt"_s, "yy");
        bench.start(kind);

        QCOMPARE(bench.ts.messages.shown(),
                 (QStringList{ErrorReportBox::compose(description, location, label), u"Done."_s}));
        QStringList rows;
        for (const QString& row : rowsOfTheMissingFile)
            rows << missing + row;
        rows << (separate ? good + u"|y|2"_s : u"y|2"_s);
        QCOMPARE(bench.rows(), rows);
        QVERIFY(bench.isIdle());
    }

    void theCaptionNamesTheFileBeingRead()
    {
        Bench bench;
        bench.addFile(u"one.txt"_s, "a");
        bench.addFile(u"two.txt"_s, "b");
        QStringList seen;
        // onPause gets the pause count. Each pause records the caption and the pointer as a
        // number.
        bench.ts.countRunPauses.onPause = [&](int) {
            seen << u"%1 %2"_s.arg(bench.form.progressBar().caption()).arg(bench.form.mousePointer());
        };
        bench.start(RunKind::Text);
        // Four pauses. At the first, before any file, the initial caption and pointer 0 still
        // show; from there on each file's name appears in the caption, and the pointer reads 11
        // from the first file on.
        QCOMPARE(seen, (QStringList{u"Progress Bar 0"_s, u"Processing: one.txt 0"_s, u"Processing: one.txt 11"_s,
                                    u"Processing: two.txt 11"_s}));
        QCOMPARE(bench.form.progressBar().progressMaximum(), 3); // the counter's entries: a, SPC, b
    }

    void theEndingStepsRunInTheirOrder_data()
    {
        QTest::addColumn<RunKind>("kind");
        QTest::addColumn<QString>("atDone");
        // When Done. shows, the text run still shows pointer 11 and the file's caption, while the
        // Word run has already put back pointer 0 and "Progress Bar".
        QTest::newRow("text run: Done. first") << RunKind::Text << u"11 Processing: f.txt"_s;
        QTest::newRow("word run: pointer and bar first") << RunKind::Word << u"0 Progress Bar"_s;
    }

    void theEndingStepsRunInTheirOrder()
    {
        QFETCH(RunKind, kind);
        QFETCH(QString, atDone);
        Bench bench;
        bench.addFile(u"f.txt"_s, "a");
        QString seen;
        bench.ts.messages.onNextShow(
            [&] { seen = u"%1 %2"_s.arg(bench.form.mousePointer()).arg(bench.form.progressBar().caption()); });
        bench.start(kind);
        QCOMPARE(seen, atDone);
        QVERIFY(bench.isIdle());
    }

    void aSecondStartWhileRunningDoesNothing_data()
    {
        QTest::addColumn<RunKind>("kind");
        QTest::newRow("text run") << RunKind::Text;
        QTest::newRow("word run") << RunKind::Word;
    }

    void aSecondStartWhileRunningDoesNothing()
    {
        QFETCH(RunKind, kind);
        Bench bench;
        bench.addFile(u"f.txt"_s, "ab");
        // Every pause tries to start both runs again. A single Done. and a single set of rows show
        // that each attempt was ignored.
        bench.ts.countRunPauses.onPause = [&](int) {
            bench.countTextFiles();
            bench.countWordDocuments();
        };
        bench.start(kind);
        QCOMPARE(bench.ts.messages.shown(), QStringList{u"Done."_s});
        QCOMPARE(bench.rows(), (QStringList{u"a|1"_s, u"b|1"_s}));
        QVERIFY(bench.isIdle());
    }

    void entriesAreReadWhereTheyStandNow()
    {
        Bench bench;
        bench.selectSeparateCounts();
        const QString first = bench.addFile(u"first.txt"_s, "a");
        const QString second = bench.addFile(u"second.txt"_s, "b");
        bench.ts.countRunPauses.onPause = [&](int pauses) {
            // Only the first pause edits the list.
            if (pauses != 1)
                return;
            // Dragged to the end, and one more file added: the run counts two files.
            bench.form.fileList().removeItem(1);
            bench.form.fileList().addItem(first);
            bench.form.fileList().addItem(second);
        };
        bench.start(RunKind::Text);
        // The expected rows show the run reading two positions as they stand after the edit,
        // second.txt then first.txt, and never the third entry.
        QCOMPARE(bench.rows(), (QStringList{second + u"|b|1"_s, first + u"|a|1"_s}));
    }

    void rowsFollowTheModeSelectedDuringTheRun()
    {
        Bench bench;
        bench.addFile(u"f.txt"_s, "x");
        // The switch comes at the first pause. The one row takes the separate form, with an empty
        // path field.
        bench.ts.countRunPauses.onPause = [&](int) { bench.selectSeparateCounts(); };
        bench.start(RunKind::Text);
        QCOMPARE(bench.rows(), QStringList{u"|x|1"_s});
    }

    void rowsClearedDuringTheRunLeaveOnlyTheLaterOnes()
    {
        Bench bench;
        bench.selectSeparateCounts();
        bench.addFile(u"first.txt"_s, "a");
        const QString second = bench.addFile(u"second.txt"_s, "b");
        // The third pause comes before the second file is read, the first file's rows shown.
        bench.ts.countRunPauses.onPause = [&](int pauses) {
            if (pauses == 3)
                bench.clearResults();
        };
        bench.start(RunKind::Text);
        QCOMPARE(bench.rows(), QStringList{second + u"|b|1"_s});
        QVERIFY(bench.isIdle());
    }

    // An error box is modal: the run reads nothing more until it is closed. (No pauses here,
    // which would hold the run back anyway.)
    void theRunWaitsWhileAnErrorBoxIsOpen()
    {
        Bench bench;
        // A separate window built from the bench's services, with countRunPause emptied so the run
        // never pauses. The missing file comes first of 21.
        Services services = bench.ts.services();
        services.countRunPause = {};
        MainWindow form(services);
        form.startUp();
        form.fileList().addItem(bench.folder.filePath(u"missing.txt"_s));
        for (int k = 0; k < 20; ++k)
            form.fileList().addItem(bench.makeFile(u"f%1.txt"_s.arg(k), "x"));
        bench.ts.messages.clear();
        int openedWhileShown = -1;
        // Records how many files had been opened for reading when the first box shows. A value of
        // 1 means no later file was opened while the box was up.
        bench.ts.messages.onNextShow([&] { openedWhileShown = bench.ts.fileSystem.openingsForReading; });

        findControl<QPushButton>(form, u"PushButton4"_s)->click();
        // The click starts the text run. QTRY_VERIFY_WITH_TIMEOUT spins the event loop for up to
        // 120000 ms until counting ends.
        QTRY_VERIFY_WITH_TIMEOUT(!form.isCounting(), 120000);

        QCOMPARE(openedWhileShown, 1);
        // Two boxes: the missing file's error, then Done.
        QCOMPARE(bench.ts.messages.shown().size(), 2);
    }

    void aWordRunTakesOutBreaksAndBells_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("rows");
        // Paragraph marks alone give a -1|-1 row. "\r\x07" pairs vanish along with the trailing
        // "\r", line feeds go, and vertical tab and form feed stay. The literal is split because
        // "\x07b" would read as one hex escape.
        QTest::newRow("paragraph ends only") << QByteArray("\r\r\r") << QStringList{u"-1|-1"_s};
        QTest::newRow("cell ends") << QByteArray("a\r\x07"
                                                 "b\r\x07\r")
                                   << QStringList{u"a|1"_s, u"b|1"_s};
        QTest::newRow("line feeds") << QByteArray("x\ny\n") << QStringList{u"x|1"_s, u"y|1"_s};
        QTest::newRow("other marks stay") << QByteArray("\x0b\x0c") << QStringList{u"\x0b|1"_s, u"\x0c|1"_s};
    }

    void aWordRunTakesOutBreaksAndBells()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, rows);
        Bench bench;
        bench.addFile(u"f.doc"_s, document);
        bench.start(RunKind::Word);
        QCOMPARE(bench.rows(), rows);
        QCOMPARE(bench.ts.messages.shown(), QStringList{u"Done."_s});
    }

    void aWordRunWithoutAWordProcessorReportsEachFile()
    {
        Bench bench;
        // The factory yields no reader, so each file fails with the same box at the Word run's
        // location.
        bench.ts.makeDocumentReader = [] { return std::unique_ptr<DocumentReader>(); };
        bench.addFile(u"one.doc"_s, "a");
        bench.addFile(u"two.doc"_s, "b");
        bench.start(RunKind::Word);
        const QString box = ErrorReportBox::compose(u"ActiveX component can't create object"_s, WordRunLocation, 124);
        QCOMPARE(bench.ts.messages.shown(), (QStringList{box, box, u"Done."_s}));
        // The run still ends with Done. and with the same -1|-1 row that a document of bare
        // paragraph marks gives.
        QCOMPARE(bench.rows(), QStringList{u"-1|-1"_s});
        QVERIFY(bench.isIdle());
    }

    // More distinct characters than the table holds: the count as a whole fails at the step
    // that makes the rows, in each branch of both runs, and the run still ends in order.
    void anOverflowIsReportedAtTheCountingStep_data()
    {
        QTest::addColumn<RunKind>("kind");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("label");
        QTest::newRow("text, one count") << RunKind::Text << false << TextRunLocation << 150;
        QTest::newRow("text, separate") << RunKind::Text << true << TextRunLocation << 188;
        QTest::newRow("word, one count") << RunKind::Word << false << WordRunLocation << 138;
        QTest::newRow("word, separate") << RunKind::Word << true << WordRunLocation << 164;
    }

    void anOverflowIsReportedAtTheCountingStep()
    {
        QFETCH(RunKind, kind);
        QFETCH(bool, separate);
        QFETCH(QString, location);
        QFETCH(int, label);
        Bench bench;
        // Read as UTF-8 whatever the locale.
        bench.ts.settings.values.insert(u"CodePage"_s, u"utf-8"_s);
        if (separate)
            bench.selectSeparateCounts();
        QString text;
        // k runs from 0 to 32767: 32768 distinct units, U+0100 to U+80FF, one more than the 32767
        // entries a tally holds.
        for (int k = 0; k <= 32767; ++k)
            text += QChar(char16_t(0x100 + k));
        const QString path = bench.addFile(u"big.txt"_s, text.toUtf8());
        // The Word run gets this same text, not the Latin-1 reading of the UTF-8 bytes that
        // addFile stored.
        bench.documents.insert(path, text);
        bench.start(kind);
        QCOMPARE(bench.ts.messages.shown(),
                 (QStringList{ErrorReportBox::compose(u"Overflow"_s, location, label), u"Done."_s}));
        // The failing count gives no rows, whatever the run or mode.
        QCOMPARE(bench.rows(), QStringList{});
        QVERIFY(bench.isIdle());
    }
};

QTEST_MAIN(CountRunsTest)
#include "tst_countruns.moc"
