/*
 * Drives the main window over fake services: settings, message boxes, file dialogs, shell, random
 * numbers and a program folder. Control geometry is checked against design rectangles in twips,
 * divided by 15 to get pixels. Other cases check growth on resize and the return to the design,
 * remembered and clamped placement, and the start-up defaults. They also cover how start-up reacts
 * to pointer and skin files and to failing setting writes. Helper functions cover title shortening
 * and window placement. The rest covers switching between one count and separate counts, closing,
 * the progress bar's drawing rate, and focus being shown on the lists.
 */
#include "fakes/ResultsFixture.h"
#include "fakes/WindowOverFakes.h"
#include "window/ListViewWidget.h"
#include "window/MainWindow.h"
#include "window/ProgressBar.h"
#include "window/WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace glyphtally;

// QTest data columns of these types need them registered as metatypes.
Q_DECLARE_METATYPE(std::optional<glyphtally::WindowPlacement>)
Q_DECLARE_METATYPE(glyphtally::WindowPlacement)

namespace {

void copyResource(const QString& name, const QString& folder)
{
    // A failing QVERIFY here only returns from this helper, so the calling test goes on with the
    // resource missing.
    QVERIFY(QFile::copy(QStringLiteral(GLYPHTALLY_RESOURCES_DIR) + u'/' + name, folder + u'/' + name));
}

// A move of the mouse with no button held, as the pointer passes over the widget.
void moveMouseOver(QWidget* widget, QPoint at = {2, 2})
{
    // The event is sent straight to the widget, so no real pointer moves; the position is given
    // both local and mapped to global.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The pointer the window shows over a push button: the hand picture beside the program,
// else the system's hand.
Qt::CursorShape pointerOverAButton(MainWindow& form)
{
    // The shape is read from the form rather than from the button, since the window sets the
    // pointer on itself.
    moveMouseOver(findControl<QPushButton>(form, u"PushButton4"_s));
    return form.cursor().shape();
}

QColor background(const QWidget* widget)
{
    return widget->palette().color(QPalette::Window);
}

QStringList columnCaptions(const ListViewModel& list)
{
    QStringList captions;
    // Captions are numbered from 1 up to the header count.
    for (int c = 1; c <= list.columnHeaderCount(); ++c)
        captions << list.columnCaption(c);
    return captions;
}

// The widths the window gave a list's columns, in twips, on the view that shows the list.
QList<int> columnWidths(const ListViewModel& list)
{
    QList<int> widths;
    // Searches every list view under the model's parent and keeps only the one showing this model.
    // With no such view the result is empty; with several, their widths follow each other.
    for (const ListViewWidget* view : list.parent()->findChildren<ListViewWidget*>()) {
        if (&view->listModel() != &list)
            continue;
        for (int c = 1; c <= list.columnHeaderCount(); ++c)
            widths << view->columnWidthInTwips(c);
    }
    return widths;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void controlsStandWhereTheDesignPutsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twips");
        const auto row = [](const char* name, const QString& caption, QRect twips) {
            // Each row holds the object name, the expected caption (empty for lists) and the
            // design rectangle in twips.
            QTest::newRow(name) << QString::fromLatin1(name) << caption << twips;
        };
        row("ListView1", {}, {120, 120, 7800, 1455});
        row("PushButton1", u"Add Text Or Word Doc File(s)"_s, {120, 1680, 3840, 405});
        row("PushButton5", u"Add All File(s) In Folder"_s, {4080, 1665, 3840, 405});
        row("PushButton8", u"Clear List"_s, {120, 2190, 3840, 405});
        row("PushButton10", u"Load Sample/Example Files"_s, {4080, 2190, 3840, 405});
        row("PushButton4", u"Start Counting Character Frequency In Text File(s)"_s, {120, 2700, 7800, 405});
        row("PushButton7", u"Start Counting Character Frequency In Word Document(s)"_s, {120, 3210, 7800, 405});
        row("Frame1", u"Options"_s, {120, 3690, 7800, 1080});
        // The option buttons' rectangles are relative to Frame1, which contains them.
        row("Option2", u"Give one count for all files"_s, {240, 300, 3750, 285});
        row("Option1", u"Give separate counts for each file"_s, {240, 650, 3750, 285});
        row("ListView2", {}, {120, 4890, 7800, 1935});
        row("PushButton6", u"Save Results As Text File"_s, {120, 6930, 3840, 405});
        row("PushButton3", u"Save Results As Excel File"_s, {4080, 6930, 3840, 405});
        row("PushButton2", u"Copy Results To Clipboard"_s, {120, 7455, 3840, 405});
        row("PushButton9", u"Clear Results"_s, {4080, 7455, 3840, 405});
        row("ProgressBar1", u"Progress Bar"_s, {120, 7965, 7800, 405});
    }

    void controlsStandWhereTheDesignPutsThem()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, twips);
        TestServices ts;
        MainWindow form(ts.services());
        auto* control = form.findChild<QWidget*>(name);
        QVERIFY(control);
        // Integer division by 15 turns twips into pixels; for example, PushButton5's y of 1665
        // gives 111 and a height of 405 gives 27.
        QCOMPARE(control->geometry(), QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
        // Caption checks go by type: push and option buttons by text, the frame by title, the
        // progress bar by its drawn text.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QCOMPARE(button->text(), caption);
        else if (auto* frame = qobject_cast<QGroupBox*>(control))
            QCOMPARE(frame->title(), caption);
        else if (auto* bar = qobject_cast<ProgressBar*>(control))
            QCOMPARE(bar->text(), caption);
    }

    // The designed places hold after the window has been larger, and a larger window keeps
    // every control inside it and apart, the lists taking the room.
    void resizingKeepsEveryControlInsideAndApart_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("designed") << QSize(536, 565);
        QTest::newRow("wider") << QSize(900, 565);
        QTest::newRow("taller") << QSize(536, 1000);
        QTest::newRow("wider by an odd width, and taller") << QSize(1001, 777);
        // Below the minimum, the window is held at the designed size, so this row checks the
        // design layout after a resize request.
        QTest::newRow("smaller than designed") << QSize(300, 200);
    }

    void resizingKeepsEveryControlInsideAndApart()
    {
        QFETCH(QSize, size);
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QList<QWidget*> controls;
        QMap<QString, QRect> designed;
        // Only the form's direct children with names are taken, and separate windows are skipped.
        for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || child->objectName().isEmpty())
                continue;
            controls << child;
            designed.insert(child->objectName(), child->geometry());
        }
        QCOMPARE(controls.size(), 14); // the options stand inside the frame

        form.resize(size);
        // A requested 300 by 200 becomes 536 by 565, the minimum; extra is then the growth beyond
        // it.
        QTRY_COMPARE(form.size(), size.expandedTo(form.minimumSize()));
        const QSize extra = form.size() - form.minimumSize();
        for (QWidget* control : controls) {
            QVERIFY2(form.rect().contains(control->geometry()), qPrintable(control->objectName()));
            for (QWidget* other : controls) {
                if (other != control)
                    QVERIFY2(!control->geometry().intersects(other->geometry()),
                             qPrintable(control->objectName() + u" overlaps "_s + other->objectName()));
            }
        }
        const QRect files = findControl(form, u"ListView1"_s)->geometry();
        const QRect results = findControl(form, u"ListView2"_s)->geometry();
        // Both lists start 520 pixels wide (7800 / 15) and each takes all the extra width. Their
        // heights, 97 and 129 (1455 / 15 and 1935 / 15), share all the extra height between them,
        // with results never shorter than files.
        QCOMPARE(files.width() + results.width(), 2 * (520 + extra.width()));
        QCOMPARE(files.height() + results.height(), 97 + 129 + extra.height());
        QVERIFY(results.height() >= files.height());
        // Designed, the bar is 7965 + 405 = 8370 twips, or 558 pixels, down; QRect::bottom is one
        // less, 557, which is 565 - 8.
        QCOMPARE(findControl(form, u"ProgressBar1"_s)->geometry().bottom(), form.height() - 8);
        QCOMPARE(findControl(form, u"PushButton3"_s)->geometry().right(), results.right());

        form.resize(form.minimumSize());
        QTRY_COMPARE(form.size(), form.minimumSize());
        // Back at the minimum, every control must stand exactly where it stood before, so the
        // layout depends only on the current size and never drifts.
        for (QWidget* control : controls)
            QCOMPARE(control->geometry(), designed.value(control->objectName()));
    }

    void theWindowOpensWhereItWasClosed()
    {
        TestServices ts;
        {
            MainWindow form(ts.services());
            form.startUp();
            form.resize(700, 800);
            form.close();
        }
        QCOMPARE(ts.settings.values.value(u"WindowWidth"_s), u"700"_s);
        QCOMPARE(ts.settings.values.value(u"WindowHeight"_s), u"800"_s);
        QCOMPARE(ts.settings.values.value(u"WindowMaximized"_s), u"False"_s);
        ts.settings.values[u"WindowLeft"_s] = u"40"_s;
        ts.settings.values[u"WindowTop"_s] = u"30"_s;

        MainWindow form(ts.services());
        form.startUp();
        // Left and top were set by hand above; on a 1600 by 1200 screen both the size and that
        // position are used unchanged.
        form.showOnScreen(QRect(0, 0, 1600, 1200));
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.geometry().size(), QSize(700, 800));
        QCOMPARE(form.pos(), QPoint(40, 30));
    }

    void openingPlacement_data()
    {
        QTest::addColumn<std::optional<WindowPlacement>>("remembered");
        QTest::addColumn<WindowPlacement>("opening");
        const QRect screen(0, 0, 1000, 800);
        QTest::newRow("first time: designed, centred")
            << std::optional<WindowPlacement>() << WindowPlacement{QRect(231, 117, 536, 565), false};
        QTest::newRow("where it was") << std::optional(WindowPlacement{QRect(10, 20, 600, 700), false})
                                      << WindowPlacement{QRect(10, 20, 600, 700), false};
        QTest::newRow("off the screen to the right and below: moved back")
            << std::optional(WindowPlacement{QRect(900, 700, 600, 600), false})
            << WindowPlacement{QRect(400, 200, 600, 600), false};
        QTest::newRow("smaller than designed, above the screen")
            << std::optional(WindowPlacement{QRect(-50, -20, 100, 100), true})
            << WindowPlacement{QRect(0, 0, 536, 565), true};
        QTest::newRow("larger than the screen")
            << std::optional(WindowPlacement{QRect(5, 5, 3000, 2000), false}) << WindowPlacement{screen, false};
    }

    void openingPlacement()
    {
        QFETCH(std::optional<WindowPlacement>, remembered);
        QFETCH(WindowPlacement, opening);
        QCOMPARE(glyphtally::openingPlacement(remembered, QSize(536, 565), QRect(0, 0, 1000, 800)), opening);
    }

    // Each list's model is the window's child and is deleted only after the view that shows
    // it, so no view ever points at a deleted model.
    void theListModelsOutliveTheirViews()
    {
        TestServices ts;
        auto form = std::make_unique<MainWindow>(ts.services());
        form->startUp();
        form->fileList().addItem(u"/a.txt"_s);
        fillList(form->resultsList(), {{{u"e"_s, u"1"_s}, true}});
        QCOMPARE(form->fileList().parent(), form.get());
        QCOMPARE(form->resultsList().parent(), form.get());
        QStringList deleted;
        const auto record = [&deleted](QObject* object, const QString& name) {
            // Each destroyed signal appends a name, which records the order of the four deletions
            // when the form is deleted.
            QObject::connect(object, &QObject::destroyed, [&deleted, name] { deleted << name; });
        };
        record(findControl<ListViewWidget>(*form, u"ListView1"_s), u"ListView1"_s);
        record(findControl<ListViewWidget>(*form, u"ListView2"_s), u"ListView2"_s);
        record(&form->fileList(), u"file list"_s);
        record(&form->resultsList(), u"results list"_s);

        form.reset();

        QCOMPARE(deleted.size(), 4);
        QVERIFY(deleted.indexOf(u"ListView1"_s) < deleted.indexOf(u"file list"_s));
        QVERIFY(deleted.indexOf(u"ListView2"_s) < deleted.indexOf(u"results list"_s));
    }

    void theWindowOpensAtTheDesignedSizeWhiteAndInOneCount()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        // 8040 and 8475 twips give 536 by 565 pixels. The minimum equals this size, while the
        // maximum is larger and maximizing is offered.
        QCOMPARE(form.size(), QSize(8040 / 15, 8475 / 15));
        QCOMPARE(form.minimumSize(), form.size());
        QVERIFY(form.maximumSize().width() > form.width() && form.maximumSize().height() > form.height());
        QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(background(&form), QColor(Qt::white));
        QCOMPARE(form.windowTitle(), u"Glyphtally"_s);
        QVERIFY(findControl<QRadioButton>(form, u"Option2"_s)->isChecked());
        QCOMPARE(form.fileList().itemCount(), 0);
        QCOMPARE(form.resultsList().itemCount(), 0);
        QCOMPARE(form.font().family(), u"Arial"_s);
        QVERIFY(form.font().bold());
        QCOMPARE(findControl<QPushButton>(form, u"PushButton1"_s)->font().pointSizeF(), 11.25);
        QCOMPARE(findControl<ListViewWidget>(form, u"ListView1"_s)->toolTip(),
                 u"Drag and drop files here. Double-click item to remove it. Move | line "
                 u"to right and out of window to reveal full names."_s);
        QVERIFY(ts.messages.shown().isEmpty());
    }

    void startUpLaysOutBothListsColumns()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        QCOMPARE(columnCaptions(form.fileList()), QStringList{u"Text / Word File(s)"_s});
        QCOMPARE(columnWidths(form.fileList()), QList<int>{7000});
        QCOMPARE(columnCaptions(form.resultsList()), (QStringList{u"Character"_s, u"Count"_s}));
        QCOMPARE(columnWidths(form.resultsList()), (QList<int>{3000, 3000}));
        // Section 0's 200 pixels are the first column's 3000 twips divided by 15.
        QCOMPARE(findControl<ListViewWidget>(form, u"ListView2"_s)->header()->sectionSize(0), 200);
    }

    void tabOrderFollowsTheDesign()
    {
        TestServices ts;
        MainWindow form(ts.services());
        const QList<QWidget*> expected{
            findControl<ListViewWidget>(form, u"ListView1"_s), findControl<ListViewWidget>(form, u"ListView2"_s),
            findControl<QPushButton>(form, u"PushButton1"_s),  findControl<QPushButton>(form, u"PushButton5"_s),
            findControl<QPushButton>(form, u"PushButton6"_s),  findControl<QPushButton>(form, u"PushButton3"_s),
            findControl<QPushButton>(form, u"PushButton9"_s),  findControl<QPushButton>(form, u"PushButton4"_s),
            findControl<QPushButton>(form, u"PushButton7"_s),  findControl<QRadioButton>(form, u"Option1"_s),
            findControl<QRadioButton>(form, u"Option2"_s),     findControl<QPushButton>(form, u"PushButton2"_s),
            findControl<QPushButton>(form, u"PushButton8"_s),  findControl<QPushButton>(form, u"PushButton10"_s)};
        QList<QWidget*> chain;
        QWidget* current = findControl<ListViewWidget>(form, u"ListView1"_s);
        // The walk goes round the focus chain from ListView1 until it comes back to it, keeping
        // only the listed controls in the order met. Other widgets in the chain are ignored.
        do {
            if (expected.contains(current))
                chain << current;
            current = current->nextInFocusChain();
        } while (current != findControl<ListViewWidget>(form, u"ListView1"_s));
        QCOMPARE(chain, expected);
    }

    void startUpWithoutPointerOrSkinFiles()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        QCOMPARE(background(&form), QColor(Qt::white));
        // With no hand pointer file, the system's pointing hand is shown, yet the window still
        // reports its custom pointer.
        QCOMPARE(pointerOverAButton(form), Qt::PointingHandCursor);
        QCOMPARE(form.mousePointer(), pointers::Custom);
        QVERIFY(ts.messages.shown().isEmpty());
    }

    void startUpWithTheHandPointer()
    {
        TestServices ts;
        copyResource(u"HAND-M.CUR"_s, ts.programFolder.path());
        MainWindow form(ts.services());
        form.startUp();
        // A readable hand pointer file becomes a bitmap cursor.
        QCOMPARE(pointerOverAButton(form), Qt::BitmapCursor);
        QVERIFY(ts.messages.shown().isEmpty());
    }

    void anUnreadablePointerFileIsReportedAndStartUpGoesOn()
    {
        TestServices ts;
        QFile broken(ts.programFolder.filePath(u"HAND-M.CUR"_s));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a cursor");
        broken.close();
        MainWindow form(ts.services());
        form.startUp();
        // An unreadable pointer file falls back to the system hand. It is reported once, with step
        // 106 of the load, and start-up still lays out the results columns.
        QCOMPARE(pointerOverAButton(form), Qt::PointingHandCursor);
        QCOMPARE(ts.messages.shown().size(), 1);
        QVERIFY(ts.messages.shown().front().contains(u"Form1.Form_Load at line 106"_s));
        QCOMPARE(form.resultsList().columnHeaderCount(), 2);
    }

    void aStoreThatCannotBeWrittenIsReportedTwiceAndStartUpGoesOn()
    {
        TestServices ts;
        ts.settings.failWrites = true;
        MainWindow form(ts.services());
        form.startUp();
        const QString location = u"in Ostrevan2021/08/31.Form1.Form_Load "_s;
        // With every settings write failing, two writes are reported, at labels 108 and 124. The
        // title is still set and the columns still laid out.
        QCOMPARE(ts.messages.shown(), (QStringList{ErrorReportBox::compose(u"Permission denied"_s, location, 108),
                                                   ErrorReportBox::compose(u"Permission denied"_s, location, 124)}));
        QCOMPARE(form.windowTitle(), u"Glyphtally"_s);
        QCOMPARE(form.applicationTitle(), u"Glyphtally"_s);
        QCOMPARE(form.resultsList().columnHeaderCount(), 2);
    }

    void aRecordedSnapshotIsNotRecordedAgain()
    {
        TestServices ts;
        ts.settings.values[u"Snapshot"_s] = u"recorded"_s;
        ts.settings.failWrites = true;
        MainWindow form(ts.services());
        form.startUp();
        // With the snapshot value already stored, no write failure is reported even though writes
        // fail.
        QVERIFY(ts.messages.shown().isEmpty());
    }

    void theSkinFilePaintsTheButtonFace()
    {
        TestServices ts;
        QVERIFY(QDir(ts.programFolder.path()).mkdir(u"x"_s));
        // An empty file at x/o.cjs under the program folder is enough for the button-face colour
        // to replace white.
        QFile skin(ts.programFolder.filePath(u"x/o.cjs"_s));
        QVERIFY(skin.open(QIODevice::WriteOnly));
        skin.close();
        MainWindow form(ts.services());
        form.startUp();
        const QColor buttonFace = QApplication::palette().color(QPalette::Button);
        QCOMPARE(background(&form), buttonFace);
        QCOMPARE(background(findControl<QGroupBox>(form, u"Frame1"_s)), buttonFace);
        QCOMPARE(background(findControl<QRadioButton>(form, u"Option1"_s)), buttonFace);
        QCOMPARE(background(findControl<QRadioButton>(form, u"Option2"_s)), buttonFace);
        QVERIFY(ts.messages.shown().isEmpty());
    }

    void pointerRules()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        // A real pointer move first, then direct events; each later move is preceded by one over
        // the button so that every check sees a change away from Custom.
        QTest::mouseMove(findControl<QPushButton>(form, u"PushButton4"_s));
        moveMouseOver(findControl<QPushButton>(form, u"PushButton4"_s));
        QCOMPARE(form.mousePointer(), pointers::Custom);
        moveMouseOver(findControl<QGroupBox>(form, u"Frame1"_s));
        QCOMPARE(form.mousePointer(), pointers::Default);
        moveMouseOver(findControl<QPushButton>(form, u"PushButton4"_s));
        moveMouseOver(findControl<ListViewWidget>(form, u"ListView2"_s)->viewport());
        QCOMPARE(form.mousePointer(), pointers::Default);
        moveMouseOver(findControl<QPushButton>(form, u"PushButton4"_s));
        moveMouseOver(&form); // the background
        QCOMPARE(form.mousePointer(), pointers::Default);

        // Once the hourglass is set, moves over a button, the frame or the background no longer
        // change the pointer.
        form.setMousePointer(pointers::Hourglass);
        QCOMPARE(form.cursor().shape(), Qt::WaitCursor);
        moveMouseOver(findControl<QPushButton>(form, u"PushButton4"_s));
        moveMouseOver(findControl<QGroupBox>(form, u"Frame1"_s));
        moveMouseOver(&form); // the background
        QVERIFY(form.isBusy());
        QCOMPARE(form.cursor().shape(), Qt::WaitCursor);
    }

    void mouseMovesReachThePointerHandlers()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Sent after the window is shown, these events reach the controls' own handlers, which set
        // the form's pointer.
        QMouseEvent overButton(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                               Qt::NoModifier);
        QApplication::sendEvent(findControl<QPushButton>(form, u"PushButton9"_s), &overButton);
        QCOMPARE(form.mousePointer(), pointers::Custom);
        QMouseEvent overFrame(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
        QApplication::sendEvent(findControl<QGroupBox>(form, u"Frame1"_s), &overFrame);
        QCOMPARE(form.mousePointer(), pointers::Default);
    }

    void homePageOpensOnlyOnSeven_data()
    {
        QTest::addColumn<double>("random");
        QTest::addColumn<bool>("opens");
        // Each random value fits a draw of floor(100 × r) + 1: 0.0699 gives 6 + 1 = 7 and opens
        // the page, while 0.07 gives 8 and does not.
        QTest::newRow("draw 7") << 0.06 << true;
        QTest::newRow("draw 7, top of its range") << 0.0699 << true;
        QTest::newRow("draw 6") << 0.0599 << false;
        QTest::newRow("draw 8") << 0.07 << false;
        QTest::newRow("draw 1") << 0.0 << false;
        QTest::newRow("draw 100") << 0.999 << false;
    }

    void homePageOpensOnlyOnSeven()
    {
        QFETCH(double, random);
        QFETCH(bool, opens);
        TestServices ts;
        ts.nextRandom = random;
        MainWindow form(ts.services());
        form.startUp();
        QCOMPARE(ts.shell.openedUrls, opens ? QStringList{u"https://glyphtally.example/"_s} : QStringList());
    }

    void shortenedTitle_data()
    {
        QTest::addColumn<QString>("productName");
        QTest::addColumn<QString>("title");
        QTest::newRow("no blank stays whole") << u"Glyphtally"_s << u"Glyphtally"_s;
        // A name with a blank loses its last word even when it is short.
        QTest::newRow("short name loses its last word") << u"Glyph Tally Pro"_s << u"Glyph Tally"_s;
        QTest::newRow("45 characters, first five words 36")
            << u"Alphabetic Character Tally Tool Suite Editions"_s.left(45)
            << u"Alphabetic Character Tally Tool Suite"_s;
        QTest::newRow("shortened until at most 40")
            << u"Extraordinarily Comprehensive Character Frequency Counting Program"_s
            << u"Extraordinarily Comprehensive Character"_s;
        // After one cut this is 10 + 1 + 10 + 1 + 10 + 1 + 7 = 40 and is kept; in the next row the
        // last word is 8 long, making 41, so a second cut leaves 32.
        QTest::newRow("exactly 40 after one cut")
            << u"0123456789 0123456789 0123456789 0123456 tail"_s << u"0123456789 0123456789 0123456789 0123456"_s;
        QTest::newRow("41 after one cut")
            << u"0123456789 0123456789 0123456789 01234567 tail"_s << u"0123456789 0123456789 0123456789"_s;
    }

    void shortenedTitle()
    {
        QFETCH(QString, productName);
        QFETCH(QString, title);
        QCOMPARE(glyphtally::shortenedTitle(productName), title);
    }

    void modeSwitching()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        fillList(form.resultsList(), {{{u"e"_s, u"3"_s}, true}, {{u"t"_s, u"2"_s}, false}});

        // Choosing separate counts clears the rows and lays out three columns; header section 0's
        // 300 pixels are 4500 twips divided by 15.
        findControl<QRadioButton>(form, u"Option1"_s)->click();
        QCOMPARE(form.resultsList().itemCount(), 0);
        QCOMPARE(columnCaptions(form.resultsList()), (QStringList{u"Filename"_s, u"Character"_s, u"Count"_s}));
        QCOMPARE(columnWidths(form.resultsList()), (QList<int>{4500, 1500, 1500}));
        QCOMPARE(findControl<ListViewWidget>(form, u"ListView2"_s)->header()->sectionSize(0), 300);
        QCOMPARE(form.countMode(), CountMode::SeparateCountsPerFile);

        fillList(form.resultsList(), {{{u"/a.txt"_s, u"e"_s, u"3"_s}, false}});
        findControl<QRadioButton>(form, u"Option1"_s)->click(); // the option already selected keeps the rows
        QCOMPARE(form.resultsList().itemCount(), 1);

        // Going back to one count clears the rows again and restores the two 3000-twip columns.
        findControl<QRadioButton>(form, u"Option2"_s)->click();
        QCOMPARE(form.resultsList().itemCount(), 0);
        QCOMPARE(columnCaptions(form.resultsList()), (QStringList{u"Character"_s, u"Count"_s}));
        QCOMPARE(columnWidths(form.resultsList()), (QList<int>{3000, 3000}));
        QCOMPARE(form.countMode(), CountMode::OneCountForAllFiles);
    }

    void closingEndsTheProgramAtOnce()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        form.show();
        form.close();
        // Closing ends the program exactly once and shows no message.
        QCOMPARE(ts.programEnds, 1);
        QVERIFY(ts.messages.shown().isEmpty());
    }

    void progressCaptionIsDrawnAsItStands()
    {
        TestServices ts;
        MainWindow form(ts.services());
        // The caption is shown exactly as given; its "%" is not read as a placeholder.
        form.progressBar().setCaption(u"Processing: 100% sure.txt"_s);
        QTRY_COMPARE(findControl<ProgressBar>(form, u"ProgressBar1"_s)->text(), u"Processing: 100% sure.txt"_s);
        form.progressBar().setProgressMaximum(3);
        // The model keeps 7 although the maximum is 3, while the drawn bar stops at 3.
        form.progressBar().setProgressValue(7);
        QCOMPARE(form.progressBar().progressValue(), 7);
        QTRY_COMPARE(findControl<ProgressBar>(form, u"ProgressBar1"_s)->value(), 3);
    }

    void progressPaintsAtABoundedRateAndEndsShowingTheLastState()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        struct PaintCounter : QObject
        {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                // The comparison adds 1 for each paint event; returning false lets every event
                // through.
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        findControl<ProgressBar>(form, u"ProgressBar1"_s)->installEventFilter(&counter);

        // A run's steps for 2,000 files, yielding as it does, within well under a second.
        QElapsedTimer clock;
        clock.start();
        form.progressBar().setProgressMaximum(2000);
        for (int i = 1; i <= 2000; ++i) {
            form.progressBar().setCaption(u"Processing: file%1.txt"_s.arg(i));
            QApplication::processEvents();
            form.progressBar().setProgressValue(i);
        }
        const qint64 elapsed = clock.elapsed();

        // Paints are limited to one frame each FrameMilliseconds: elapsed / FrameMilliseconds
        // frames, plus 2 for the first and last. Twice that is allowed, and the bar must still end
        // showing file 2000.
        const qint64 frames = elapsed / ProgressBar::FrameMilliseconds + 2;
        QVERIFY2(counter.paints <= 2 * frames, qPrintable(u"%1 paints in %2 ms"_s.arg(counter.paints).arg(elapsed)));
        QTRY_COMPARE(findControl<ProgressBar>(form, u"ProgressBar1"_s)->text(), u"Processing: file2000.txt"_s);
        QTRY_COMPARE(findControl<ProgressBar>(form, u"ProgressBar1"_s)->value(), 2000);
    }

    void theFocusIsVisibleOnTheEmptyFileListAndOnTheResults()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const auto looks = [](QWidget* list) {
            // Pending repaints are handled first so the grab shows the list's current state.
            QApplication::processEvents();
            return list->grab().toImage();
        };
        for (ListViewWidget* list :
             {findControl<ListViewWidget>(form, u"ListView1"_s), findControl<ListViewWidget>(form, u"ListView2"_s)}) {
            list->setEnabled(true);
            findControl<QPushButton>(form, u"PushButton1"_s)->setFocus();
            const QImage withoutFocus = looks(list);
            list->setFocus();
            QTRY_VERIFY(list->hasFocus());
            // The list must look different when focused than when the button has focus, so the
            // focus is drawn on each list.
            QVERIFY2(looks(list) != withoutFocus, qPrintable(list->objectName()));
        }
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
