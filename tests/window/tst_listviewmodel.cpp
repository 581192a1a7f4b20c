/*
 * Checks the two list models: numbering of items from one, failures on numbers that name no item,
 * cells and sub-items per row, ticks and columns. Results rows are appended a whole table at a
 * time, and views hear of them in batches, so for a while itemCount, which the program sees, can
 * be ahead of rowCount, which the views see. Every change made while rows are still pending first
 * brings the views up to date, so views and program never disagree once events are handled.
 */
#include "platform/Failure.h"
#include "window/FileListModel.h"
#include "window/ResultsListModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// An ordered table of n entries of one character, each counted once.
FrequencyTable repeated(char32_t character, int n)
{
    return {std::vector<FrequencyTable::Entry>(static_cast<std::size_t>(n), {character, 1})};
}

} // namespace

class ListViewModelTest : public QObject
{
    Q_OBJECT

private slots:
    void itemsAreNumberedFromOneAndMoveUpOnRemoval()
    {
        FileListModel list;
        list.addItem(u"a"_s);
        list.addItem(u"b"_s);
        list.addItem(u"c"_s);
        // Item numbers start at 1, so this removes "b" and "c" moves up to item 2.
        list.removeItem(2);
        QCOMPARE(list.itemTexts(), (QStringList{u"a"_s, u"c"_s}));
        QCOMPARE(list.itemText(2), u"c"_s);
    }

    void numbersThatNameNoItemFail_data()
    {
        QTest::addColumn<int>("number");
        // Valid numbers run from 1 to the item count; the list below has two items, so 0, 3 and -1
        // each name none.
        QTest::newRow("zero") << 0;
        QTest::newRow("past the end") << 3;
        QTest::newRow("negative") << -1;
    }

    void numbersThatNameNoItemFail()
    {
        QFETCH(int, number);
        ResultsListModel list;
        list.appendTable({{{U'x', 1}, {U'y', 2}}}, {}, CountMode::OneCountForAllFiles);
        // Both itemText and row must throw the same Failure, number 35600 with "Index out of
        // bounds". QFAIL catches a read that returns normally.
        for (const auto& read : {std::function<void()>([&] { list.itemText(number); }),
                                 std::function<void()>([&] { list.row(number); })}) {
            try {
                read();
                QFAIL("no failure");
            } catch (const Failure& failure) {
                QCOMPARE(failure.number(), 35600);
                QCOMPARE(failure.description(), u"Index out of bounds"_s);
            }
        }
    }

    // A row has the cells of the columns it was laid out in; any further sub-item reads empty.
    void subItemsARowDoesNotHaveReadEmpty()
    {
        ResultsListModel list;
        list.appendTable({{{U'e', 3}}}, u"C:\\a.txt"_s, CountMode::OneCountForAllFiles);
        list.appendTable({{{U'e', 3}}}, u"C:\\a.txt"_s, CountMode::SeparateCountsPerFile);
        QCOMPARE(list.cells(1), (QStringList{u"e"_s, u"3"_s}));
        // A one-count row has two cells, so sub-item 2 is past them and reads empty; a
        // separate-count row has three, so 3 reads empty.
        QCOMPARE(list.subItem(1, 2), QString());
        QCOMPARE(list.cells(2), (QStringList{u"C:\\a.txt"_s, u"e"_s, u"3"_s}));
        QCOMPARE(list.subItem(2, 3), QString());
    }

    void theUsersTickIsKeptPerRow()
    {
        ResultsListModel list;
        list.addColumn(u"Character"_s);
        list.appendTable({{{U'a', 1}, {U'b', 2}}}, {}, CountMode::OneCountForAllFiles);
        // Model row 1 is item 2, so ticking it checks item 2 and leaves item 1 clear.
        QVERIFY(list.setData(list.index(1, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(!list.isChecked(1));
        QVERIFY(list.isChecked(2));
        QVERIFY(list.flags(list.index(0, 0)) & Qt::ItemIsUserCheckable);
        FileListModel plain;
        plain.addColumn(u"Text / Word File(s)"_s);
        plain.addItem(u"a"_s);
        // Only results rows carry a tick box; the file list's items are not user-checkable.
        QVERIFY(!(plain.flags(plain.index(0, 0)) & Qt::ItemIsUserCheckable));
    }

    void removingAllItemsKeepsTheColumns()
    {
        ResultsListModel list;
        list.addColumn(u"Character"_s);
        list.addColumn(u"Count"_s);
        list.appendTable({{{U'a', 1}}}, {}, CountMode::OneCountForAllFiles);
        list.removeAllItems();
        QCOMPARE(list.itemCount(), 0);
        QCOMPARE(list.columnHeaderCount(), 2);
        // Columns survive the removal and are numbered from 1, so caption 2 is "Count".
        QCOMPARE(list.columnCaption(2), u"Count"_s);
    }

    void aTableIsOneInsertion()
    {
        ResultsListModel list;
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        list.appendTable(repeated(U'a', 1000), {}, CountMode::OneCountForAllFiles);
        // All 1000 rows of one table arrive in a single rowsInserted signal.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(list.rowCount(), 1000);
    }

    void aLongListReachesItsViewsInBatchesAndTheProgramSeesEveryItem()
    {
        ResultsListModel list;
        list.addColumn(u"Filename"_s);
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        list.appendTable(repeated(U'a', 6000), u"f0"_s, CountMode::SeparateCountsPerFile);
        QCOMPARE(list.rowCount(), 6000);

        // Two thousand more files' rows, added at once as a fast run adds them.
        for (int file = 1; file <= 2000; ++file)
            list.appendTable({{{U'x', 1}}}, u"f%1"_s.arg(file), CountMode::SeparateCountsPerFile);
        // The program already sees all 8000 items, with item 8000 being the last file, while the
        // views have been told of fewer than ten insertions.
        QCOMPARE(list.itemCount(), 8000);
        QCOMPARE(list.itemText(8000), u"f2000"_s);
        QVERIFY2(inserted.size() < 10, qPrintable(QString::number(inserted.size())));

        // The rest reach the views as soon as events are handled.
        QTRY_COMPARE(list.rowCount(), 8000);
        // Model row 7999 is item 8000.
        QCOMPARE(list.data(list.index(7999, 0), Qt::DisplayRole).toString(), u"f2000"_s);

        // Changes to rows the views do not know yet tell them of those rows first.
        list.appendTable({{{U'l', 1}}}, u"late"_s, CountMode::SeparateCountsPerFile);
        // Item 8001 is still pending when removed; it is first shown to the views, then taken out,
        // leaving 8000 rows.
        list.removeItem(8001);
        QCOMPARE(list.rowCount(), 8000);
        list.appendTable({{{U'l', 1}}}, u"later"_s, CountMode::SeparateCountsPerFile);
        list.removeAllItems();
        QCOMPARE(list.rowCount(), 0);
        // After removeAllItems no batch left over from before may arrive later and bring rows
        // back.
        QTest::qWait(300);
        QCOMPARE(list.rowCount(), 0);
    }

    // The count run's thread reads the file list where its entries stand now.
    void theFileListIsReadWhereItsEntriesStandNow()
    {
        FileListModel list;
        list.addItems({u"/a.txt"_s, u"/b.txt"_s});
        // setItemText and removeItem change what entryAt reads at once. After item 1 goes,
        // "/b.txt" is item 1 and item 2 no longer exists, so reading it throws.
        list.setItemText(1, u"/c.txt"_s);
        QCOMPARE(list.entryAt(1), u"/c.txt"_s);
        list.removeItem(1);
        QCOMPARE(list.entryAt(1), u"/b.txt"_s);
        QVERIFY_THROWS_EXCEPTION(Failure, list.entryAt(2));
    }
};

QTEST_GUILESS_MAIN(ListViewModelTest)
#include "tst_listviewmodel.moc"
