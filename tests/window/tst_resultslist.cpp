// The results list as a working tool: many rows ticked at once, sorted by a column, columns
// added, checked against a font, and its context menu; driven through the real window.

#include "fakes/ResultsFixture.h"
#include "fakes/WindowOverFakes.h"
#include "window/ResultsContextMenu.h"
#include "window/ResultsDelegate.h"

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// These font files are used only when present; rowsAreCheckedAgainstAFont skips a row whose file
// is missing.
constexpr char LatinFont[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr char CjkFont[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// ListViewModel numbers rows from 1, so the loop runs 1..itemCount and gives the ticks in the
// order the rows are shown.
QList<bool> ticks(const ListViewModel& list)
{
    QList<bool> result;
    for (int n = 1; n <= list.itemCount(); ++n)
        result << list.isChecked(n);
    return result;
}

// Joins each row's cells with '|', the same form that w.rows() gives, so the expected lists in
// these tests read the same way.
QStringList rowTexts(const ListViewModel& list)
{
    QStringList result;
    for (int n = 1; n <= list.itemCount(); ++n)
        result << list.cells(n).join(u'|');
    return result;
}

QStringList captions(const ListViewModel& list)
{
    QStringList result;
    for (int c = 1; c <= list.columnHeaderCount(); ++c)
        result << list.columnCaption(c);
    return result;
}

// Finds a context-menu entry by its text and triggers it. If the entry is missing, QVERIFY2
// records the failure and returns from this helper only.
void choose(WindowOverFakes& window, const QString& entry)
{
    QAction* action = window.form.resultsContextMenu().entry(entry);
    QVERIFY2(action, qPrintable(u"no entry "_s + entry));
    action->trigger();
}

// Takes a 1-based row number, converts it to a 0-based model index and clicks the centre of that
// row's column 1.
void clickRow(WindowOverFakes& window, int number, Qt::KeyboardModifiers modifiers = {})
{
    ListViewWidget* view = window.resultsView();
    const QRect row = view->visualRect(view->model()->index(number - 1, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, row.center());
}

// Clicks 5 pixels inside the section's left edge at half the header's height, which is enough to
// land on that section and not on its neighbour.
void clickHeader(WindowOverFakes& window, int section)
{
    QHeaderView* header = window.resultsView()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
}

// A window showing the count of one text, as a person leaves it after a run.
struct CountedWindow
{
    // Lists a.txt, counts it and clears the messages, so later checks see only the messages their
    // own steps produce. It then shows the window, waits for it to be exposed and focuses the
    // results view, so key clicks reach the list.
    explicit CountedWindow(const QByteArray& text, CountMode mode = CountMode::OneCountForAllFiles) : window(mode)
    {
        window.listFile(u"a.txt"_s, text);
        window.countTextFiles();
        window.ts.messages.clear();
        window.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.form));
        window.resultsView()->setFocus();
    }
    WindowOverFakes window;
};

// A missing file gives the marker text, so the comparison fails with readable output and not with
// an empty array.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class ResultsListTest : public QObject
{
    Q_OBJECT

private slots:
    void ctrlAThenSpaceTicksEveryRowAndTheClipboardGetsThemAll()
    {
        // "banana band" counts a 4, n 3, b 2 and d 1, with rows by falling count; the space is not
        // a row.
        CountedWindow counted("banana band");
        WindowOverFakes& w = counted.window;
        QCOMPARE(w.rows(), (QStringList{u"a|4"_s, u"n|3"_s, u"b|2"_s, u"d|1"_s}));

        // Ctrl+A selects every row, and Space ticks the whole selection. The copy then holds all
        // four rows, each ended by CRLF.
        QTest::keyClick(w.resultsView(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.resultsView(), Qt::Key_Space);
        QCOMPARE(ticks(w.form.resultsList()), QList<bool>(4, true));
        w.copyToClipboard();
        QCOMPARE(w.ts.clipboard.text, std::optional<QString>(u"a\t4\r\nn\t3\r\nb\t2\r\nd\t1\r\n"_s));

        // Every row ticked: Space unticks them all.
        QTest::keyClick(w.resultsView(), Qt::Key_Space);
        QCOMPARE(ticks(w.form.resultsList()), QList<bool>(4, false));
    }

    // Space ticks every selected row unless all of them are already ticked, in which case it
    // unticks them. Rows 1 and 4 are never selected, so they keep their ticks.
    void spaceTicksTheSelectedRowsUnlessAllAreTicked_data()
    {
        QTest::addColumn<QList<bool>>("before");
        QTest::addColumn<QList<bool>>("after");
        // Rows 2 and 3 are selected.
        QTest::newRow("none ticked") << QList<bool>{false, false, false, false}
                                     << QList<bool>{false, true, true, false};
        // Row 2 is ticked and row 3 is not. Because not every selected row is ticked, Space ticks
        // both.
        QTest::newRow("one of them ticked")
            << QList<bool>{true, true, false, true} << QList<bool>{true, true, true, true};
        QTest::newRow("both ticked") << QList<bool>{false, true, true, true} << QList<bool>{false, false, false, true};
    }

    void spaceTicksTheSelectedRowsUnlessAllAreTicked()
    {
        QFETCH(QList<bool>, before);
        QFETCH(QList<bool>, after);
        CountedWindow counted("banana band");
        WindowOverFakes& w = counted.window;
        // setChecked takes a 1-based row, while the before list is indexed from 0.
        for (int n = 1; n <= 4; ++n)
            w.form.resultsList().setChecked(n, before[n - 1]);
        clickRow(w, 2);
        // The shift-click extends the selection from row 2, so rows 2 and 3 are selected.
        clickRow(w, 3, Qt::ShiftModifier);
        QTest::keyClick(w.resultsView(), Qt::Key_Space);
        QCOMPARE(ticks(w.form.resultsList()), after);
    }

    void shiftAndCtrlClicksExtendTheSelection()
    {
        CountedWindow counted("banana band");
        WindowOverFakes& w = counted.window;
        clickRow(w, 1);
        // The shift-click selects 1 to 3. The two ctrl-clicks then toggle single rows, 2 off and 4
        // on, which leaves 1, 3 and 4.
        clickRow(w, 3, Qt::ShiftModifier);
        QCOMPARE(w.resultsView()->selectedItems(), (std::vector<int>{1, 2, 3}));
        clickRow(w, 2, Qt::ControlModifier);
        clickRow(w, 4, Qt::ControlModifier);
        QCOMPARE(w.resultsView()->selectedItems(), (std::vector<int>{1, 3, 4}));
        choose(w, u"Tick Selected Rows"_s);
        QCOMPARE(ticks(w.form.resultsList()), (QList<bool>{true, false, true, true}));
    }

    // Each case starts with rows 1 and 3 ticked and row 2 selected. Invert Ticks therefore gives
    // false, true, false, true, and Tick Selected Rows adds row 2 to the two already ticked.
    void theMenuTicksManyRows_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QList<bool>>("after");
        QTest::newRow("Tick All") << u"Tick All"_s << QList<bool>{true, true, true, true};
        QTest::newRow("Untick All") << u"Untick All"_s << QList<bool>{false, false, false, false};
        QTest::newRow("Invert Ticks") << u"Invert Ticks"_s << QList<bool>{false, true, false, true};
        QTest::newRow("Tick Selected Rows") << u"Tick Selected Rows"_s << QList<bool>{true, true, true, false};
    }

    void theMenuTicksManyRows()
    {
        QFETCH(QString, entry);
        QFETCH(QList<bool>, after);
        CountedWindow counted("banana band");
        WindowOverFakes& w = counted.window;
        w.form.resultsList().setChecked(1, true);
        w.form.resultsList().setChecked(3, true);
        clickRow(w, 2); // selected
        choose(w, entry);
        QCOMPARE(ticks(w.form.resultsList()), after);
    }

    void whileBusyNothingChanges()
    {
        CountedWindow counted("banana band");
        WindowOverFakes& w = counted.window;
        const QStringList before = w.rows();
        // The hourglass pointer puts the window in its busy state, and every change below must
        // then be ignored.
        w.form.setMousePointer(pointers::Hourglass);
        QTest::keyClick(w.resultsView(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.resultsView(), Qt::Key_Space);
        for (const QString& entry : {u"Tick All"_s, u"Invert Ticks"_s, u"Tick Selected Rows"_s, u"Sort by character"_s,
                                     u"Name"_s, u"Show Chart…"_s}) {
            QAction* action = w.form.resultsContextMenu().entry(entry);
            QVERIFY(!action->isEnabled());
            // Each entry must be disabled. It is then enabled and triggered anyway, to prove that
            // the handler itself also refuses to act while busy.
            action->setEnabled(true); // a handler reached all the same does nothing either
            action->trigger();
        }
        // A header click while busy must not sort the list either. The captions show that the Name
        // entry added no column, and no ChartWindow child exists, so Show Chart opened nothing.
        clickHeader(w, 0);
        QCOMPARE(ticks(w.form.resultsList()), QList<bool>(4, false));
        QCOMPARE(w.rows(), before);
        QCOMPARE(captions(w.form.resultsList()), (QStringList{u"Character"_s, u"Count"_s}));
        QVERIFY(!w.form.findChild<QWidget*>(u"ChartWindow"_s));
    }

    void theDesignedSingleRowHandlingStays()
    {
        CountedWindow counted("banana band");
        WindowOverFakes& w = counted.window;
        // A double-click removes the row under it.
        const QRect row = w.resultsView()->visualRect(w.resultsView()->model()->index(1, 0));
        QTest::mouseDClick(w.resultsView()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(w.rows(), (QStringList{u"a|4"_s, u"b|2"_s, u"d|1"_s}));
        // Delete in the results list takes the selected entry out of the file list.
        w.form.selectFileEntry(1);
        QTest::keyClick(w.resultsView(), Qt::Key_Delete);
        QCOMPARE(w.entries(), QStringList());
        QCOMPARE(w.rows().size(), 3);
    }

    void headerClicksSortAndTheMenuRestoresTheCountedOrder()
    {
        // The counts are a, b, c, e, q, y and z at 2 each and x at 1. The first click on Character
        // sorts rising, and the second click sorts falling.
        CountedWindow counted("abcabc xyzzy ee qq");
        WindowOverFakes& w = counted.window;
        const QStringList asCounted = w.rows();
        QStringList reversed = asCounted;
        std::reverse(reversed.begin(), reversed.end());

        clickHeader(w, 0); // "Character"
        QCOMPARE(w.rows(),
                 (QStringList{u"a|2"_s, u"b|2"_s, u"c|2"_s, u"e|2"_s, u"q|2"_s, u"x|1"_s, u"y|2"_s, u"z|2"_s}));
        clickHeader(w, 0);
        QCOMPARE(w.rows(),
                 (QStringList{u"z|2"_s, u"y|2"_s, u"x|1"_s, u"q|2"_s, u"e|2"_s, u"c|2"_s, u"b|2"_s, u"a|2"_s}));
        // Sorting by falling count keeps tied rows in counted order, so it reproduces the counted
        // order exactly. The second click reverses the whole list, ties included.
        clickHeader(w, 1); // "Count": falling, ties as counted
        QCOMPARE(w.rows(), asCounted);
        clickHeader(w, 1);
        QCOMPARE(w.rows(), reversed);
        QVERIFY(w.resultsView()->header()->isSortIndicatorShown());

        // The menu brings back the counted order and hides the header's sort indicator.
        choose(w, u"Sort by count (as counted)"_s);
        QCOMPARE(w.rows(), asCounted);
        QVERIFY(!w.resultsView()->header()->isSortIndicatorShown());
        choose(w, u"Sort by character"_s);
        QCOMPARE(w.rows().first(), u"a|2"_s);
    }

    // Rows taken out, ticked and added while sorted stay what they are when the counted
    // order comes back.
    void rowsChangedWhileSortedKeepTheirPlaceInTheCountedOrder()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        ResultsListModel& results = form.resultsList();
        // Rows filled without a tick flag are unticked; the counted order is n, b, z, a. Sorting
        // by character shows a b n z. Removing shown row 2 drops b, and ticking row 3 ticks z.
        fillList(results, {{{u"n"_s, u"5"_s}}, {{u"b"_s, u"4"_s}}, {{u"z"_s, u"3"_s}}, {{u"a"_s, u"2"_s}}});
        results.sortRows({ResultsColumn::Character, false}); // a b n z
        results.removeItem(2);                               // b
        results.setChecked(3, true);                         // z
        // The new batch is sorted by the current order and placed after the rows already shown: y
        // and c come in as c, y.
        fillList(results, {{{u"y"_s, u"9"_s}}, {{u"c"_s, u"1"_s}}});
        QCOMPARE(rowTexts(results), (QStringList{u"a|2"_s, u"n|5"_s, u"z|3"_s, u"c|1"_s, u"y|9"_s}));
        // Sorting works within each filled batch: the first gives a2 z3 n5 and the second gives c1
        // y9. Their counts are never merged into one run.
        results.sortRows({ResultsColumn::Count, true});
        QCOMPARE(rowTexts(results), (QStringList{u"a|2"_s, u"z|3"_s, u"n|5"_s, u"c|1"_s, u"y|9"_s}));
        results.sortRows({});
        // The counted order returns per batch: n, z, a without b, then y, c. The tick stays on z,
        // now row 2.
        QCOMPARE(rowTexts(results), (QStringList{u"n|5"_s, u"z|3"_s, u"a|2"_s, u"y|9"_s, u"c|1"_s}));
        QCOMPARE(ticks(results), (QList<bool>{false, true, false, false, false}));
        results.removeAllItems();
        // After clearing, a new batch keeps its counted order: q before p, with no sort applied.
        fillList(results, {{{u"q"_s, u"1"_s}}, {{u"p"_s, u"1"_s}}});
        QCOMPARE(rowTexts(results), (QStringList{u"q|1"_s, u"p|1"_s}));
    }

    void copySaveAndTheSelectionFollowTheShownOrder()
    {
        CountedWindow counted("banana band");
        WindowOverFakes& w = counted.window;
        // Row 2, n, is selected and ticked. Sorting by character moves it to row 4, and both the
        // selection and the tick follow it there.
        clickRow(w, 2); // n
        w.form.resultsList().setChecked(2, true);
        clickHeader(w, 0);
        QCOMPARE(w.resultsView()->selectedItems(), std::vector<int>{4});
        QVERIFY(w.form.resultsList().isChecked(4));
        choose(w, u"Tick All"_s);
        // Tick All makes every row count, so both the copy and the saved file list the rows in the
        // shown, sorted order.
        w.copyToClipboard();
        QCOMPARE(w.ts.clipboard.text, std::optional<QString>(u"a\t4\r\nb\t2\r\nd\t1\r\nn\t3\r\n"_s));
        const QString saved = w.folder.filePath(u"rows.txt"_s);
        w.ts.fileDialogs.queueSaveName(saved);
        w.saveTextFile();
        QCOMPARE(fileBytes(saved), QByteArray("a\t4\r\nb\t2\r\nd\t1\r\nn\t3\r\n"));
    }

    void separateCountsKeepTheirFilesInOrderAndLaterTablesComeSorted()
    {
        // In separate counts, column 0 is Filename and column 1 is Character.
        WindowOverFakes w(CountMode::SeparateCountsPerFile);
        const QString first = w.listFile(u"1.txt"_s, "cab");
        w.countTextFiles();
        clickHeader(w, 1); // "Character"
        const QString second = w.listFile(u"2.txt"_s, "zyy");
        // The first file is taken out of the file list, so the second run counts only 2.txt. Its
        // rows are added after 1.txt's rows and sorted by character, as the order chosen earlier
        // requires.
        w.form.fileList().removeItem(1);
        w.countTextFiles();
        QCOMPARE(w.rows(), (QStringList{first + u"|a|1"_s, first + u"|b|1"_s, first + u"|c|1"_s, second + u"|y|2"_s,
                                        second + u"|z|1"_s}));
        clickHeader(w, 0); // "Filename": the files keep their order
        // Clicking Filename keeps the files in order, and the stored order still names the
        // Character column.
        QCOMPARE(w.form.resultsList().order().column, std::optional(ResultsColumn::Character));
    }

    void theOrderIsRememberedForTheNextStart()
    {
        QMap<QString, QString> settings;
        {
            CountedWindow counted("banana band");
            // Two clicks on Count give a rising count order. It is stored at once as SortColumn
            // "count" with SortReversed "True".
            clickHeader(counted.window, 1);
            clickHeader(counted.window, 1);
            settings = counted.window.ts.settings.values;
        }
        QCOMPARE(settings.value(u"SortColumn"_s), u"count"_s);
        QCOMPARE(settings.value(u"SortReversed"_s), u"True"_s);

        // NotStarted lets the settings be filled in before startUp reads them.
        WindowOverFakes w{WindowOverFakes::NotStarted{}};
        w.ts.settings.values = settings;
        w.form.startUp();
        w.listFile(u"a.txt"_s, "banana band");
        w.countTextFiles();
        // The restored order shows the fewest first: d 1, b 2, n 3, a 4.
        QCOMPARE(w.rows(), (QStringList{u"d|1"_s, u"b|2"_s, u"n|3"_s, u"a|4"_s}));
    }

    void addedColumnsAreShownCopiedAndSavedAndGoAgain()
    {
        CountedWindow counted("a\xcc\x81\xe2\x80\x8d");
        WindowOverFakes& w = counted.window;
        // Each entry adds its column the first time it is chosen. The three characters each make
        // up a third of the total, hence a Share of 33.3333 for each row.
        for (const QString& column : {u"Code Points"_s, u"Name"_s, u"Category"_s, u"Script"_s, u"Share"_s})
            choose(w, column);
        QCOMPARE(captions(w.form.resultsList()), (QStringList{u"Character"_s, u"Count"_s, u"Code Points"_s, u"Name"_s,
                                                              u"Category"_s, u"Script"_s, u"Share"_s}));
        QCOMPARE(w.rows(), (QStringList{u"a|1|U+0061|LATIN SMALL LETTER A|Ll|Latin|33.3333"_s,
                                        u"\u0301|1|U+0301|COMBINING ACUTE ACCENT|Mn|Inherited|33.3333"_s,
                                        u"\u200d|1|U+200D|ZERO WIDTH JOINER|Cf|Inherited|33.3333"_s}));
        // The added columns are saved at once as a comma list of keys in shown order.
        QCOMPARE(w.ts.settings.values.value(u"AddedColumns"_s), u"codepoints,name,category,script,share"_s);

        choose(w, u"Tick All"_s);
        w.copyToClipboard();
        // The copy pads text columns to their longest value. "LATIN SMALL LETTER A" gets 2 spaces
        // to match the 22 characters of "COMBINING ACUTE ACCENT", and "Latin" gets 4 to match
        // "Inherited". The saved file below has no padding.
        QVERIFY(w.ts.clipboard.text->startsWith(u"a\t1\tU+0061\tLATIN SMALL LETTER A  \tLl\tLatin    \t33.3333\r\n"_s));
        const QString saved = w.folder.filePath(u"rows.txt"_s);
        w.ts.fileDialogs.queueSaveName(saved);
        w.saveTextFile();
        QVERIFY(fileBytes(saved).startsWith("a\t1\tU+0061\tLATIN SMALL LETTER A\tLl\tLatin\t33.3333\r\n"));

        // Choosing the same entries again removes their columns and empties the setting.
        for (const QString& column : {u"Code Points"_s, u"Name"_s, u"Category"_s, u"Script"_s, u"Share"_s})
            choose(w, column);
        QCOMPARE(captions(w.form.resultsList()), (QStringList{u"Character"_s, u"Count"_s}));
        QCOMPARE(w.rows(), (QStringList{u"a|1"_s, u"\u0301|1"_s, u"\u200d|1"_s}));
        QCOMPARE(w.ts.settings.values.value(u"AddedColumns"_s), QString());
    }

    void addedColumnsFollowTheModeAndTheNextStart()
    {
        WindowOverFakes w{WindowOverFakes::NotStarted{}};
        // The setting is read with spaces trimmed, an unknown key dropped and a repeated key kept
        // once. Its columns are not shown in setting order: Name comes before Share here.
        w.ts.settings.values[u"AddedColumns"_s] = u"share, name,nonsense,name"_s;
        w.form.startUp();
        QCOMPARE(captions(w.form.resultsList()), (QStringList{u"Character"_s, u"Count"_s, u"Name"_s, u"Share"_s}));
        // Separate counts put Filename before the same columns. "xy" gives x a Share of 50.
        w.selectSeparateCounts();
        QCOMPARE(captions(w.form.resultsList()),
                 (QStringList{u"Filename"_s, u"Character"_s, u"Count"_s, u"Name"_s, u"Share"_s}));
        const QString file = w.listFile(u"a.txt"_s, "xy");
        w.countTextFiles();
        QCOMPARE(w.rows().first(), file + u"|x|1|LATIN SMALL LETTER X|50"_s);
    }

    void rowsAreCheckedAgainstAFont_data()
    {
        QTest::addColumn<QString>("font");
        // The caption is "In " followed by the font's family name. A .ttc collection is read from
        // its first face. A row's third cell is true when the font has that character.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("Latin") << QString::fromLatin1(LatinFont) << u"In Liberation Sans"_s
                               << QStringList{u"a|1|true"_s, u"\u4e2d|1|false"_s, u"\u200d|1|true"_s};
        QTest::newRow("CJK, the first face of a collection")
            << QString::fromLatin1(CjkFont) << u"In Noto Sans CJK JP"_s
            << QStringList{u"a|1|true"_s, u"\u4e2d|1|true"_s, u"\u200d|1|true"_s};
    }

    void rowsAreCheckedAgainstAFont()
    {
        QFETCH(QString, font);
        QFETCH(QString, caption);
        QFETCH(QStringList, rows);
        if (!QFile::exists(font))
            QSKIP("the font is not installed");
        CountedWindow counted("a\xe4\xb8\xad\xe2\x80\x8d");
        WindowOverFakes& w = counted.window;
        w.ts.fileDialogs.queueOpenResult(font);
        choose(w, u"Check against font…"_s);
        QCOMPARE(captions(w.form.resultsList()), (QStringList{u"Character"_s, u"Count"_s, caption}));
        QCOMPARE(w.rows(), rows);
        auto* delegate = qobject_cast<ResultsDelegate*>(w.resultsView()->itemDelegate());
        // markedMissing must be true exactly for the rows whose font cell is false.
        for (int row = 0; row < 3; ++row)
            QCOMPARE(delegate->markedMissing(w.form.resultsList().index(row, 0)), rows[row].endsWith(u"false"_s));
        // The chosen font file is stored, and stopping the check removes both the column and the
        // stored path.
        QCOMPARE(w.ts.settings.values.value(u"FontFile"_s), font);

        choose(w, u"Stop Checking Against Font"_s);
        QCOMPARE(captions(w.form.resultsList()), (QStringList{u"Character"_s, u"Count"_s}));
        QCOMPARE(w.ts.settings.values.value(u"FontFile"_s), QString());
    }

    void aFileThatIsNoFontIsSaidSo()
    {
        CountedWindow counted("ab");
        WindowOverFakes& w = counted.window;
        const QString notAFont = w.makeFile(u"notes.ttf"_s, "not a font");
        w.ts.fileDialogs.queueOpenResult(notAFont);
        choose(w, u"Check against font…"_s);
        // A file that is not a font gives one message naming the path and adds no column.
        QCOMPARE(w.ts.messages.shown(), QStringList{notAFont + u" is not a font file that can be read."_s});
        QCOMPARE(captions(w.form.resultsList()), (QStringList{u"Character"_s, u"Count"_s}));
        // No open result is queued this time, so the dialog counts as cancelled and no second
        // message appears.
        choose(w, u"Check against font…"_s); // cancelled
        QCOMPARE(w.ts.messages.shown().size(), 1);
    }

    void theCountOptionsAreKeptForTheNextCount()
    {
        WindowCountOptions chosen;
        {
            CountedWindow counted("ab");
            WindowOverFakes& w = counted.window;
            // A fresh start defaults to counting characters with no normalization. Each choice is
            // written to the settings as soon as it is made.
            QVERIFY(w.form.resultsContextMenu().entry(u"Characters"_s)->isChecked());
            QVERIFY(w.form.resultsContextMenu().entry(u"None"_s)->isChecked());
            choose(w, u"Graphemes"_s);
            choose(w, u"NFKC"_s);
            choose(w, u"Fold Case"_s);
            chosen = w.form.countOptions();
            QCOMPARE(w.ts.settings.values.value(u"CountUnit"_s), u"graphemes"_s);
            QCOMPARE(w.ts.settings.values.value(u"Normalization"_s), u"NFKC"_s);
            QCOMPARE(w.ts.settings.values.value(u"FoldCase"_s), u"True"_s);
            QVERIFY(w.form.resultsContextMenu().entry(u"Graphemes"_s)->isChecked());
        }
        // The three choices are carried into the window's count options.
        QCOMPARE(chosen, (WindowCountOptions{CountUnit::Graphemes, Normalization::Nfkc, true}));

        WindowOverFakes w{WindowOverFakes::NotStarted{}};
        // FoldCase is missing from these settings, so it starts false, while "NFD" is read as
        // Normalization::Nfd.
        w.ts.settings.values = {{u"CountUnit"_s, u"graphemes"_s}, {u"Normalization"_s, u"NFD"_s}};
        w.form.startUp();
        QCOMPARE(w.form.countOptions(), (WindowCountOptions{CountUnit::Graphemes, Normalization::Nfd, false}));
        // A store that cannot be written keeps the choice all the same.
        w.ts.settings.failWrites = true;
        choose(w, u"Characters"_s);
        QCOMPARE(w.form.countOptions().unit, CountUnit::Characters);
    }

    void theContextMenuOpensOnTheList()
    {
        CountedWindow counted("ab");
        WindowOverFakes& w = counted.window;
        // The signal is emitted directly, and QTRY waits for the menu to appear. The menu is then
        // closed so it does not stay open after the test.
        emit w.resultsView()->customContextMenuRequested(QPoint(10, 30));
        QTRY_VERIFY(w.form.resultsContextMenu().isVisible());
        w.form.resultsContextMenu().close();
    }
};

QTEST_MAIN(ResultsListTest)
#include "tst_resultslist.moc"
