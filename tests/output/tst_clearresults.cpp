/*
 * Tests clearing the results list and removing rows or files from it. Each case builds a
 * WindowOverFakes for a count mode, fills its results list and may set the hourglass pointer to
 * mark the window busy. It then drives the window by a direct call, an emitted doubleClicked
 * signal, a real mouse double click or a key press. Assertions read back the results list's texts,
 * check states and column captions, the file list's entries and the messages recorded by the fake
 * message service. The busy cases show that removal is refused while the hourglass shows, but
 * clearing is not.
 */
#include "fakes/ResultsFixture.h"
#include "window/ListViewWidget.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// Three character and count rows with the middle one unchecked, so a test can tell which row went:
// removing row 2 leaves the check states {true, true}.
const ResultRows ThreeRows{{{u"e"_s, u"3"_s}, true}, {{u"t"_s, u"2"_s}, false}, {{u"x"_s, u"1"_s}, true}};

// Walks the list model from 1 to itemCount inclusive, because its items are numbered from 1; an
// empty list gives an empty result.
QList<bool> checks(const ListViewModel& list)
{
    QList<bool> states;
    for (int r = 1; r <= list.itemCount(); ++r)
        states << list.isChecked(r);
    return states;
}

// Header captions, also numbered from 1, show that clearing kept the columns laid out for the
// count mode.
QStringList captions(const ListViewModel& list)
{
    QStringList result;
    for (int c = 1; c <= list.columnHeaderCount(); ++c)
        result << list.columnCaption(c);
    return result;
}

// Paths are added in order, so the first path becomes file entry 1 for selectFileEntry.
void addFiles(WindowOverFakes& window, const QStringList& paths)
{
    for (const QString& path : paths)
        window.form.fileList().addItem(path);
}

} // namespace

class ClearResultsTest : public QObject
{
    Q_OBJECT

private slots:
    // The expected captions depend only on the count mode, with Filename in front for separate
    // counts; the empty-list row checks that clearing nothing still raises no message.
    void clearResultsEmptiesTheListAndKeepsItsColumns_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<ResultRows>("rows");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("one count") << false << false << ThreeRows << QStringList{u"Character"_s, u"Count"_s};
        QTest::newRow("separate counts") << true << false << ResultRows{{{u"/a.txt"_s, u"e"_s, u"1"_s}, true}}
                                         << QStringList{u"Filename"_s, u"Character"_s, u"Count"_s};
        QTest::newRow("also while the hourglass shows")
            << false << true << ThreeRows << QStringList{u"Character"_s, u"Count"_s};
        QTest::newRow("an empty list") << false << false << ResultRows{} << QStringList{u"Character"_s, u"Count"_s};
    }

    void clearResultsEmptiesTheListAndKeepsItsColumns()
    {
        QFETCH(bool, separate);
        QFETCH(bool, busy);
        QFETCH(ResultRows, rows);
        QFETCH(QStringList, columns);
        WindowOverFakes window(separate ? CountMode::SeparateCountsPerFile : CountMode::OneCountForAllFiles);
        fillList(window.form.resultsList(), rows);
        if (busy)
            window.form.setMousePointer(pointers::Hourglass);

        // Clearing must drop every item yet keep the captions, even while the hourglass shows.
        window.clearResults();

        QCOMPARE(window.form.resultsList().itemCount(), 0);
        QCOMPARE(captions(window.form.resultsList()), columns);
        QCOMPARE(window.ts.messages.shown(), QStringList{});
    }

    // Row 2 (t, unchecked) is selected: when idle it disappears and the two checked rows stay;
    // when busy all three rows and their checks stay unchanged.
    void doubleClickRemovesTheSelectedResultUnlessBusy_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QList<bool>>("checked");
        QTest::newRow("idle") << false << QStringList{u"e"_s, u"x"_s} << QList<bool>{true, true};
        QTest::newRow("busy") << true << QStringList{u"e"_s, u"t"_s, u"x"_s} << QList<bool>{true, false, true};
    }

    void doubleClickRemovesTheSelectedResultUnlessBusy()
    {
        QFETCH(bool, busy);
        QFETCH(QStringList, remaining);
        QFETCH(QList<bool>, checked);
        WindowOverFakes window;
        fillList(window.form.resultsList(), ThreeRows);
        // Selecting the unchecked middle row makes the remaining check states show which row was
        // removed.
        window.resultsView()->selectItem(2);
        if (busy)
            window.form.setMousePointer(pointers::Hourglass);

        // Emitting the signal skips the mouse hit-testing, which the on-screen test covers.
        emit window.resultsView()->doubleClicked();

        QCOMPARE(window.form.resultsList().itemTexts(), remaining);
        QCOMPARE(checks(window.form.resultsList()), checked);
    }

    // With no selection a double click has no row to remove, so all three rows stay in order.
    void doubleClickWithNothingSelectedDoesNothing()
    {
        WindowOverFakes window;
        fillList(window.form.resultsList(), ThreeRows);

        emit window.resultsView()->doubleClicked();

        QCOMPARE(window.form.resultsList().itemTexts(), (QStringList{u"e"_s, u"t"_s, u"x"_s}));
    }

    void doubleClickingARowOnScreenRemovesIt()
    {
        WindowOverFakes window;
        fillList(window.form.resultsList(), ThreeRows);
        window.form.show();
        // visualRect only gives a usable rectangle once the widget is exposed and laid out, so the
        // test waits for the window first.
        QVERIFY(QTest::qWaitForWindowExposed(&window.form));
        ListViewWidget* results = window.resultsView();
        // Model row 2 counts from 0, so it is the third item, x; double clicking its centre must
        // leave e and t.
        const QRect row = results->visualRect(results->model()->index(2, 1));

        QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, row.center());

        QCOMPARE(window.form.resultsList().itemTexts(), (QStringList{u"e"_s, u"t"_s}));
    }

    // A key pressed in the results view acts on the file list: only Delete, with a file selected
    // and the window idle, removes that file, and the results rows stay whole in every row of
    // data.
    void deleteInTheResultsRemovesTheSelectedFile_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("selected"); // 0: none
        QTest::addColumn<QStringList>("remaining");
        const QStringList three{u"/a.txt"_s, u"/b.txt"_s, u"/c.txt"_s};
        QTest::newRow("delete") << Qt::Key_Delete << false << three << 2 << QStringList{u"/a.txt"_s, u"/c.txt"_s};
        QTest::newRow("delete while busy") << Qt::Key_Delete << true << three << 2 << three;
        QTest::newRow("backspace") << Qt::Key_Backspace << false << three << 2 << three;
        // The full stop's key code is the classic code of Delete (46); it must not delete.
        QTest::newRow("full stop") << Qt::Key_Period << false << three << 2 << three;
        QTest::newRow("no file selected") << Qt::Key_Delete << false << three << 0 << three;
        // Delete with no files at all must do nothing and raise nothing.
        QTest::newRow("no files") << Qt::Key_Delete << false << QStringList{} << 0 << QStringList{};
    }

    void deleteInTheResultsRemovesTheSelectedFile()
    {
        QFETCH(Qt::Key, key);
        QFETCH(bool, busy);
        QFETCH(QStringList, files);
        QFETCH(int, selected);
        QFETCH(QStringList, remaining);
        WindowOverFakes window;
        fillList(window.form.resultsList(), ThreeRows);
        addFiles(window, files);
        // Only a non-zero value selects an entry; 0 leaves the file list without a selection.
        if (selected)
            window.form.selectFileEntry(selected);
        // A result row is selected too, so a Delete acting on the results would visibly remove e,
        // which the last comparison rules out.
        window.resultsView()->selectItem(1);
        if (busy)
            window.form.setMousePointer(pointers::Hourglass);

        QTest::keyClick(window.resultsView(), key);

        QCOMPARE(window.form.fileList().itemTexts(), remaining);
        QCOMPARE(window.form.resultsList().itemTexts(), (QStringList{u"e"_s, u"t"_s, u"x"_s}));
    }

    void theDeleteKeyPressedInTheResultsReachesTheFileList()
    {
        WindowOverFakes window;
        fillList(window.form.resultsList(), ThreeRows);
        addFiles(window, {u"/a.txt"_s, u"/b.txt"_s});
        window.form.selectFileEntry(1);

        // Holding Shift with Delete still removes file entry 1, leaving /b.txt, while the results
        // keep all three rows.
        QTest::keyClick(window.resultsView(), Qt::Key_Delete, Qt::ShiftModifier);

        QCOMPARE(window.form.fileList().itemTexts(), QStringList{u"/b.txt"_s});
        QCOMPARE(window.form.resultsList().itemTexts(), (QStringList{u"e"_s, u"t"_s, u"x"_s}));
    }
};

QTEST_MAIN(ClearResultsTest)
#include "tst_clearresults.moc"
