// Changing the file list on the window itself: removal by double-click, "Clear List", and
// moving entries by dragging them, driven with real mouse events on ListView1.

#include "FileListTestSupport.h"
#include "window/ListViewWidget.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

struct Window : WindowOverFakes
{
    // Entries are added before the window is shown, and the test waits until the window is
    // exposed, so visual rectangles and mouse positions match what is on screen.
    explicit Window(const QStringList& entries = {})
    {
        for (const QString& entry : entries)
            form.fileList().addItem(entry);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    QWidget* viewport() const { return fileListView()->viewport(); }
    // Entries are numbered from 1, as the window numbers them, so entry 1 is model row 0.
    QPoint centreOf(int number) { return fileListView()->visualRect(form.fileList().index(number - 1, 0)).center(); }
    bool fullyShown(int number)
    {
        // True only when the entry's whole rectangle lies inside the viewport, not when it is
        // partly visible.
        return viewport()->rect().contains(fileListView()->visualRect(form.fileList().index(number - 1, 0)));
    }
    // The entry under the viewport's top-left corner, or 0 when no entry is there.
    int topEntry() const { return fileListView()->itemAt(QPoint(2, 1)).value_or(0); }

    void press(int number) { QTest::mousePress(viewport(), Qt::LeftButton, {}, centreOf(number)); }
    void moveOver(int number)
    {
        // Fails at once when the entry is out of view, so a row that depends on scrolling cannot
        // silently move over the wrong point.
        QVERIFY2(viewport()->rect().contains(centreOf(number)), "the entry is out of view");
        QTest::mouseMove(viewport(), centreOf(number));
    }
    void release(int number) { QTest::mouseRelease(viewport(), Qt::LeftButton, {}, centreOf(number)); }
    // A move with no button held, as when the pointer only passes over the list.
    void hover(QPoint position)
    {
        // Both the button and the held buttons are NoButton, so the list sees a move with nothing
        // pressed.
        QMouseEvent move(QEvent::MouseMove, position, viewport()->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
    }
};

// Paths /texts/a.txt, /texts/b.txt and so on, one per letter, for example three paths ending in a,
// b and c for count 3; counts above 26 run past the letter z.
QStringList letters(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << u"/texts/"_s + QChar(u'a' + i) + u".txt"_s;
    return texts;
}

} // namespace

class FileListEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void doubleClickRemovesTheSelectedEntry()
    {
        Window window(letters(3));
        QTest::mouseClick(window.viewport(), Qt::LeftButton, {}, window.centreOf(2));
        // The click selects entry 2 and the double-click removes it; the release that follows ends
        // the press, so no entry is left held.
        QTest::mouseDClick(window.viewport(), Qt::LeftButton, {}, window.centreOf(2));
        QTest::mouseRelease(window.viewport(), Qt::LeftButton, {}, window.centreOf(2));

        QCOMPARE(window.entries(), (QStringList{letters(3)[0], letters(3)[2]}));
    }

    void doubleClickRemovesNothing_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selected");
        QTest::addColumn<MousePointer>("pointer");
        // The hourglass blocks removal even with an entry selected; with no selection or an empty
        // list there is nothing to remove.
        QTest::newRow("hourglass showing") << letters(3) << 2 << pointers::Hourglass;
        QTest::newRow("nothing selected") << letters(3) << 0 << pointers::Default;
        QTest::newRow("empty list") << QStringList() << 0 << pointers::Default;
    }

    void doubleClickRemovesNothing()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, selected);
        QFETCH(MousePointer, pointer);
        Window window(entries);
        if (selected > 0)
            window.form.selectFileEntry(selected);
        window.form.setMousePointer(pointer);

        // The signal is emitted directly, so only the state set above decides whether an entry is
        // removed.
        emit window.fileListView()->doubleClicked();

        QCOMPARE(window.entries(), entries);
    }

    void clearList_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<MousePointer>("pointer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("idle empties the list") << letters(4) << pointers::Default << QStringList();
        // Only the hourglass counts as busy; the hand pointer clears the list like the arrow does.
        QTest::newRow("hand pointer is idle too") << letters(4) << pointers::Custom << QStringList();
        QTest::newRow("already empty") << QStringList() << pointers::Default << QStringList();
        QTest::newRow("hourglass keeps the list") << letters(4) << pointers::Hourglass << letters(4);
    }

    void clearList()
    {
        QFETCH(QStringList, entries);
        QFETCH(MousePointer, pointer);
        QFETCH(QStringList, left);
        Window window(entries);
        window.form.setMousePointer(pointer);

        QTest::mouseClick(findControl<QPushButton>(window.form, u"PushButton8"_s), Qt::LeftButton);

        QCOMPARE(window.entries(), left);
        QVERIFY(window.ts.messages.shown().isEmpty());
    }

    void draggingExchangesEntries_data()
    {
        QTest::addColumn<int>("pressOn");
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("selected");
        const QStringList e = letters(5);
        // Each move exchanges the held entry with the one under the pointer and the held entry
        // stays held. Pressing b, then moving over 3, 4 and 5 gives a c b d e, then a c d b e,
        // then a c d e b, and the selection follows b to 5.
        QTest::newRow("down over three entries one by one")
            << 2 << QList<int>{3, 4, 5} << QStringList{e[0], e[2], e[3], e[4], e[1]} << 5;
        // Moving straight from 1 to 4 swaps only a and d, giving d b c a e; the entries between
        // them stay where they are.
        QTest::newRow("a jump exchanges only the two entries")
            << 1 << QList<int>{4} << QStringList{e[3], e[1], e[2], e[0], e[4]} << 4;
        // a goes to 2 (b a c d e), then to 3 (b c a d e), then back to 2 (b a c d e).
        QTest::newRow("down and back up") << 1 << QList<int>{2, 3, 2} << QStringList{e[1], e[0], e[2], e[3], e[4]} << 2;
        // Moving over the entry already held is not an exchange, so the order stays and the
        // selection stays on 3.
        QTest::newRow("resting on the held entry changes nothing") << 3 << QList<int>{3, 3} << e << 3;
    }

    void draggingExchangesEntries()
    {
        QFETCH(int, pressOn);
        QFETCH(QList<int>, moves);
        QFETCH(QStringList, order);
        QFETCH(int, selected);
        Window window(letters(5));

        window.press(pressOn);
        for (const int entry : moves)
            window.moveOver(entry);
        window.release(moves.back());

        QCOMPARE(window.entries(), order);
        QCOMPARE(window.form.selectedFileEntry(), std::optional<int>(selected));
    }

    void movingOverAnEqualPathChangesNothing()
    {
        const QStringList entries{u"/t/a.txt"_s, u"/t/b.txt"_s, u"/t/a.txt"_s, u"/t/c.txt"_s};
        Window window(entries);

        window.press(1);
        // Entry 3 has the same path as the held entry 1, so nothing is exchanged and entry 1 stays
        // held.
        window.moveOver(3);
        QCOMPARE(window.entries(), entries);
        // Still held: the next entry with another path exchanges with entry 1.
        window.moveOver(2);
        QCOMPARE(window.entries(), (QStringList{u"/t/b.txt"_s, u"/t/a.txt"_s, u"/t/a.txt"_s, u"/t/c.txt"_s}));
    }

    void movesWithoutAPressExchangeNothing()
    {
        Window window(letters(4));
        window.press(1);
        window.release(1);
        // Disarmed: passing over entries with no button held moves nothing.
        window.hover(window.centreOf(3));

        QCOMPARE(window.entries(), letters(4));
    }

    void heldEntryGoneFromTheList_data()
    {
        QTest::addColumn<QString>("removal");
        QTest::addColumn<int>("moveOnto");
        QTest::addColumn<QStringList>("order");
        const QStringList e = letters(4);
        // Entry 3 is held when the list changes under it.
        QTest::newRow("held entry removed") << u"held"_s << 2 << QStringList{e[0], e[1], e[3]};
        // After the list is cleared and filled again, the old hold no longer applies and the
        // refilled list is left as it is.
        QTest::newRow("list cleared and filled again") << u"clear"_s << 2 << letters(4);
        // The held entry moves up with the list and is still held.
        QTest::newRow("an entry before it removed") << u"before"_s << 3 << QStringList{e[1], e[3], e[2]};
    }

    void heldEntryGoneFromTheList()
    {
        QFETCH(QString, removal);
        QFETCH(int, moveOnto);
        QFETCH(QStringList, order);
        Window window(letters(4));
        window.press(3);

        if (removal == u"held"_s) {
            // removeItem numbers entries from 1, like the window: 3 is c and 1 is a.
            window.form.fileList().removeItem(3);
        } else if (removal == u"before"_s) {
            window.form.fileList().removeItem(1);
        } else {
            window.clearFileList();
            for (const QString& entry : letters(4))
                window.form.fileList().addItem(entry);
        }
        window.moveOver(moveOnto);
        window.release(moveOnto);

        QCOMPARE(window.entries(), order);
    }

    void listPointerWhileAnEntryIsHeld_data()
    {
        QTest::addColumn<QByteArray>("dragIcon"); // empty: no file
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<Qt::CursorShape>("heldShape");
        // Builds a valid ICO image in memory for the rows that need a readable drag.ico.
        QByteArray icon;
        {
            QImage picture(32, 32, QImage::Format_ARGB32);
            picture.fill(Qt::darkBlue);
            QBuffer buffer(&icon);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "ICO");
        }
        QTest::newRow("picture from drag.ico") << icon << false << Qt::BitmapCursor;
        QTest::newRow("drag.ico missing") << QByteArray() << false << Qt::ArrowCursor;
        QTest::newRow("drag.ico is no icon") << QByteArray("not an icon at all") << false << Qt::ArrowCursor;
        QTest::newRow("drag.ico cannot be read") << icon << true << Qt::ArrowCursor;
    }

    void listPointerWhileAnEntryIsHeld()
    {
        QFETCH(QByteArray, dragIcon);
        QFETCH(bool, unreadable);
        QFETCH(Qt::CursorShape, heldShape);
        Window window(letters(3));
        const QString iconPath = window.ts.programFolder.path() + u"/drag.ico"_s;
        // An empty icon means no drag.ico is written at all.
        if (!dragIcon.isEmpty()) {
            QFile file(iconPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(dragIcon);
        }
        // The file exists and holds a valid icon, but reading it through the file system service
        // fails.
        if (unreadable)
            window.ts.fileSystem.readFailures.insert(iconPath, Failure::permissionDenied());

        window.press(2);
        // While an entry is held, the list shows a bitmap pointer only if drag.ico was read and
        // decoded; in every other case it keeps the arrow, and the release always restores the
        // arrow.
        QCOMPARE(window.viewport()->cursor().shape(), heldShape);
        window.release(2);
        QCOMPARE(window.viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    void dragPointerIsReadAgainOnEachClick()
    {
        Window window(letters(3));
        window.press(1);
        window.release(1);
        QCOMPARE(window.viewport()->cursor().shape(), Qt::ArrowCursor);

        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        // drag.ico is created only after the first press, yet the next press shows it, so the icon
        // is read again on each press rather than kept from before.
        QVERIFY(picture.save(window.ts.programFolder.path() + u"/drag.ico"_s, "ICO"));
        window.press(2);
        QCOMPARE(window.viewport()->cursor().shape(), Qt::BitmapCursor);
    }

    void listMovesSetTheWindowArrowUnlessBusy_data()
    {
        QTest::addColumn<MousePointer>("before");
        QTest::addColumn<MousePointer>("after");
        QTest::newRow("hand becomes the arrow") << pointers::Custom << pointers::Default;
        QTest::newRow("hourglass stays") << pointers::Hourglass << pointers::Hourglass;
    }

    void listMovesSetTheWindowArrowUnlessBusy()
    {
        QFETCH(MousePointer, before);
        QFETCH(MousePointer, after);
        Window window(letters(2));
        window.form.setMousePointer(before);

        // A move over the list with no button held sets the window's pointer to the arrow unless
        // it is the hourglass.
        window.hover(window.centreOf(1));

        QCOMPARE(window.form.mousePointer(), after);
    }

    void autoScrollNearTheEdges_data()
    {
        QTest::addColumn<int>("top"); // the entry scrolled to the top first; 0: scrolled to the end
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("shows");
        QTest::newRow("top edge shows the entry above") << 10 << u"top"_s << u"above"_s;
        QTest::newRow("top edge at the first entry scrolls nothing") << 1 << u"top"_s << u"nothing"_s;
        QTest::newRow("middle scrolls nothing") << 10 << u"middle"_s << u"nothing"_s;
        QTest::newRow("bottom edge shows the entry below") << 10 << u"bottom"_s << u"below"_s;
        QTest::newRow("bottom edge at the last entry scrolls nothing") << 0 << u"bottom"_s << u"nothing"_s;
    }

    void autoScrollNearTheEdges()
    {
        QFETCH(int, top);
        QFETCH(QString, target);
        QFETCH(QString, shows);
        // The 26 letters plus four more give 30 entries, more than the viewport shows, so the list
        // can scroll either way.
        Window window(letters(26) + QStringList{u"/z/1"_s, u"/z/2"_s, u"/z/3"_s, u"/z/4"_s});
        ListViewWidget& list = *window.fileListView();
        // top numbers entries from 1 while the model index is 0-based, so 10 scrolls row 9 to the
        // top.
        if (top > 0)
            list.scrollTo(window.form.fileList().index(top - 1, 0), QAbstractItemView::PositionAtTop);
        else
            list.scrollToBottom();
        // The points nearest each edge that are over an entry, and the middle of the list.
        const int height = window.viewport()->height();
        // Scans up from the last pixel row to the lowest point that is over an entry, since the
        // space below the last visible entry may be empty.
        int bottom = height - 1;
        while (!list.itemAt(QPoint(2, bottom)))
            --bottom;
        // One pixel below the top edge, the vertical middle, or the lowest point over an entry
        // found above.
        const QPoint point(2, target == u"top"_s ? 1 : target == u"middle"_s ? height / 2 : bottom);
        const int over = list.itemAt(point).value();
        const int scrollBefore = list.verticalScrollBar()->value();

        // Hold a neighbour in full view, then move onto the entry at the point.
        window.press(target == u"top"_s ? over + 1 : window.topEntry());
        QTest::mouseMove(window.viewport(), point);
        QTest::mouseRelease(window.viewport(), Qt::LeftButton, {}, point);

        // The selection follows the held entry to the target, showing the exchange happened
        // whether or not the list scrolled.
        QCOMPARE(window.form.selectedFileEntry(), std::optional<int>(over)); // the exchange took place
        if (shows == u"nothing"_s) {
            QCOMPARE(list.verticalScrollBar()->value(), scrollBefore);
        } else {
            // Near an edge the list scrolls until the neighbouring entry beyond the target is
            // fully shown; at the first or the last entry there is no neighbour, so it does not
            // scroll.
            QVERIFY(window.fullyShown(shows == u"above"_s ? over - 1 : over + 1));
            QVERIFY(list.verticalScrollBar()->value() != scrollBefore);
        }
    }
};

QTEST_MAIN(FileListEditingTest)
#include "tst_filelist_editing.moc"
