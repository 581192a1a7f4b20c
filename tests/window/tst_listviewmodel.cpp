#include "platform/Failure.h"
#include "window/ListViewModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

class ListViewModelTest : public QObject
{
    Q_OBJECT

private slots:
    void itemsAreNumberedFromOneAndMoveUpOnRemoval()
    {
        ListViewModel list(false);
        list.addItem(u"a"_s);
        list.addItem(u"b"_s);
        list.addItem(u"c"_s);
        list.removeItem(2);
        QCOMPARE(list.itemTexts(), (QStringList{u"a"_s, u"c"_s}));
        QCOMPARE(list.itemText(2), u"c"_s);
    }

    void numbersThatNameNoItemFail_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("zero") << 0;
        QTest::newRow("past the end") << 3;
        QTest::newRow("negative") << -1;
    }

    void numbersThatNameNoItemFail()
    {
        QFETCH(int, number);
        ListViewModel list(true);
        list.addItems({{u"x"_s, {u"1"_s}, false}, {u"y"_s, {u"2"_s}, true}});
        try {
            list.itemText(number);
            QFAIL("no failure");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), 35600);
            QCOMPARE(failure.description(), u"Index out of bounds"_s);
        }
    }

    void subItemsNeverSetReadEmpty()
    {
        ListViewModel list(true);
        list.addItems({{u"C:\\a.txt"_s, {u"e"_s}, false}});
        QCOMPARE(list.subItem(1, 1), u"e"_s);
        QCOMPARE(list.subItem(1, 2), QString());
    }

    void theUsersTickIsKeptPerRow()
    {
        ListViewModel list(true);
        list.addColumn(u"Character"_s);
        list.addItems({{u"a"_s, {u"1"_s}, false}, {u"b"_s, {u"2"_s}, false}});
        QVERIFY(list.setData(list.index(1, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(!list.isChecked(1));
        QVERIFY(list.isChecked(2));
        QVERIFY(list.flags(list.index(0, 0)) & Qt::ItemIsUserCheckable);
        ListViewModel plain(false);
        plain.addColumn(u"Text / Word File(s)"_s);
        plain.addItem(u"a"_s);
        QVERIFY(!(plain.flags(plain.index(0, 0)) & Qt::ItemIsUserCheckable));
    }

    void removingAllItemsKeepsTheColumns()
    {
        ListViewModel list(true);
        list.addColumn(u"Character"_s);
        list.addColumn(u"Count"_s);
        list.setColumnWidth(1, 3000);
        list.addItems({{u"a"_s, {u"1"_s}, true}});
        list.removeAllItems();
        QCOMPARE(list.itemCount(), 0);
        QCOMPARE(list.columnHeaderCount(), 2);
        QCOMPARE(list.columnCaption(2), u"Count"_s);
        QCOMPARE(list.columnWidth(1), 3000);
    }

    void aBatchIsOneInsertion()
    {
        ListViewModel list(true);
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        std::vector<ListViewModel::Item> rows(1000, {u"a"_s, {u"1"_s}, false});
        list.addItems(std::move(rows));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(list.rowCount(), 1000);
    }

    void aLongListReachesItsViewsInBatchesAndTheProgramSeesEveryItem()
    {
        ListViewModel list(true);
        list.addColumn(u"Filename"_s);
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        list.addItems(std::vector<ListViewModel::Item>(6000, {u"a"_s, {u"1"_s}, false}));
        QCOMPARE(list.rowCount(), 6000);

        // Two thousand more files' rows, added at once as a fast run adds them.
        for (int file = 1; file <= 2000; ++file)
            list.addItems({{u"f%1"_s.arg(file), {u"x"_s, u"1"_s}, false}});
        QCOMPARE(list.itemCount(), 8000);
        QCOMPARE(list.itemText(8000), u"f2000"_s);
        QVERIFY2(inserted.size() < 10, qPrintable(QString::number(inserted.size())));

        // The rest reach the views as soon as events are handled.
        QTRY_COMPARE(list.rowCount(), 8000);
        QCOMPARE(list.data(list.index(7999, 0), Qt::DisplayRole).toString(), u"f2000"_s);

        // Changes to rows the views do not know yet tell them of those rows first.
        list.addItems({{u"late"_s, {}, false}});
        list.removeItem(8001);
        QCOMPARE(list.rowCount(), 8000);
        list.addItems({{u"later"_s, {}, false}});
        list.removeAllItems();
        QCOMPARE(list.rowCount(), 0);
        QTest::qWait(300);
        QCOMPARE(list.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(ListViewModelTest)
#include "tst_listviewmodel.moc"
