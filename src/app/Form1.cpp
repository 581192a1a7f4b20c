/*
 * Builds the program's single fixed-size window, with pixel geometry converted from twips, creates
 * its controls and routes each control event to a handler method. Most handlers only forward to
 * one of four subsystem objects: file list, count run, output or sample files. The constructor
 * creates these after the controls and gives them the window, the services and the shared error
 * box. The window keeps the pointer state itself: hovering changes the cursor unless the hourglass
 * is showing. The count-mode options call SelectCountMode on the results model, and closing ends
 * the program through the services.
 */
#include "Form1.h"

#include "ProgressBar.h"
#include "ResultsDelegate.h"
#include "SampleFiles.h"
#include "counting/CountRunHandlers.h"
#include "counting/ResultsColumns.h"
#include "filelist/FileListHandlers.h"
#include "output/OutputHandlers.h"
#include "widgets/ListViewWidget.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// Converts design coordinates in twips to pixels by integer division, so remainders are dropped;
// if TwipsPerPixel were 15, a width of 7800 would give 520.
QRect twips(int left, int top, int width, int height)
{
    return {left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel, height / TwipsPerPixel};
}

// Each font set in this file is bold; only the point size varies.
QFont arial(double points)
{
    QFont font(u"Arial"_s);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

// The flags give a title bar with system menu, minimize and close buttons and no maximize button,
// and the size is fixed. errorBox_ is built from services_.messages after the move, which works
// because services_ is declared, and so initialized, before errorBox_.
Form1::Form1(Services services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      services_(std::move(services)), errorBox_(services_.messages), fileListModel_(false), resultsListModel_(true)
{
    setObjectName(u"Form1"_s);
    setFixedSize(8040 / TwipsPerPixel, 8475 / TwipsPerPixel);
    setFont(arial(9));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Mouse tracking delivers moves without a button held, which the pointer handlers need to
    // change the cursor on hover.
    setMouseTracking(true);

    // Controls come first because the file list handlers take ListView1 by reference and the tab
    // order needs every widget to exist.
    createControls();
    setTabOrder();

    fileListHandlers_ = std::make_unique<FileListHandlers>(*this, services_, errorBox_, *ListView1);
    countRunHandlers_ = std::make_unique<CountRunHandlers>(*this, services_, errorBox_);
    outputHandlers_ = std::make_unique<OutputHandlers>(*this, services_, errorBox_);
    sampleFiles_ = std::make_unique<SampleFiles>(*this, services_, errorBox_);
    // Signals are connected only after all four handler objects exist, so no event can reach a
    // null handler pointer.
    connectHandlers();
}

Form1::~Form1() = default;

void Form1::createControls()
{
    // Each button gets a white face, mouse tracking and this window as its event filter, so
    // eventFilter sees moves over it and shows the hand pointer.
    const auto button = [this](const char16_t* name, const char16_t* caption, QRect geometry) {
        auto* pushButton = new QPushButton(QString::fromUtf16(caption), this);
        pushButton->setObjectName(QString::fromUtf16(name));
        pushButton->setGeometry(geometry);
        pushButton->setFont(arial(11.25));
        QPalette face = pushButton->palette();
        face.setColor(QPalette::Button, Qt::white);
        pushButton->setPalette(face);
        pushButton->setMouseTracking(true);
        pushButton->installEventFilter(this);
        return pushButton;
    };

    // The list views are built on the window's own models, which were constructed in the
    // initializer list before this body runs.
    ListView1 = new ListViewWidget(fileListModel_, this);
    ListView1->setObjectName(u"ListView1"_s);
    ListView1->setGeometry(twips(120, 120, 7800, 1455));
    ListView1->setFont(arial(9));
    ListView1->setToolTip(u"Drag and drop files here. Double-click item to remove it. Move | line to right and out of "
                          u"window to reveal full names."_s);
    ListView1->setAcceptDrops(true);
    // Files may be dropped onto the list but not dragged out of it.
    ListView1->setDragEnabled(false);

    PushButton1 = button(u"PushButton1", u"Add Text Or Word Doc File(s)", twips(120, 1680, 3840, 405));
    PushButton5 = button(u"PushButton5", u"Add All File(s) In Folder", twips(4080, 1665, 3840, 405));
    PushButton8 = button(u"PushButton8", u"Clear List", twips(120, 2190, 3840, 405));
    PushButton10 = button(u"PushButton10", u"Load Sample/Example Files", twips(4080, 2190, 3840, 405));
    PushButton4 =
        button(u"PushButton4", u"Start Counting Character Frequency In Text File(s)", twips(120, 2700, 7800, 405));
    PushButton7 =
        button(u"PushButton7", u"Start Counting Character Frequency In Word Document(s)", twips(120, 3210, 7800, 405));

    // Frame1 is filtered too, so moves over the frame reset the pointer. Its two options are
    // auto-exclusive siblings, and Option2, one count for all files, starts checked.
    Frame1 = new QGroupBox(u"Options"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    Frame1->setGeometry(twips(120, 3690, 7800, 1080));
    Frame1->setMouseTracking(true);
    Frame1->installEventFilter(this);
    Option2 = new QRadioButton(u"Give one count for all files"_s, Frame1);
    Option2->setObjectName(u"Option2"_s);
    Option2->setGeometry(twips(240, 300, 3750, 285));
    Option2->setChecked(true);
    Option1 = new QRadioButton(u"Give separate counts for each file"_s, Frame1);
    Option1->setObjectName(u"Option1"_s);
    Option1->setGeometry(twips(240, 650, 3750, 285));

    ListView2 = new ListViewWidget(resultsListModel_, this);
    ListView2->setObjectName(u"ListView2"_s);
    ListView2->setGeometry(twips(120, 4890, 7800, 1935));
    ListView2->setFont(arial(9));
    // The delegate is parented to ListView2, so it is deleted with the view.
    ListView2->setItemDelegate(new ResultsDelegate(resultsListModel_, ListView2));

    PushButton6 = button(u"PushButton6", u"Save Results As Text File", twips(120, 6930, 3840, 405));
    PushButton3 = button(u"PushButton3", u"Save Results As Excel File", twips(4080, 6930, 3840, 405));
    PushButton2 = button(u"PushButton2", u"Copy Results To Clipboard", twips(120, 7455, 3840, 405));
    PushButton9 = button(u"PushButton9", u"Clear Results", twips(4080, 7455, 3840, 405));

    ProgressBar1 = new ProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setGeometry(twips(120, 7965, 7800, 405));
    ProgressBar1->setCaption(u"Progress Bar"_s);
}

void Form1::setTabOrder()
{
    // The design's tab indexes: ListView1 0, ListView2 1, PushButton1 2, PushButton5 3,
    // PushButton6 4, PushButton3 5, PushButton9 6, ProgressBar1 7 (takes no focus),
    // PushButton4 8, PushButton7 9, Frame1 10, Option1 11, Option2 12, PushButton2 13,
    // PushButton8 14, PushButton10 15.
    const QList<QWidget*> order{ListView1,   ListView2,   PushButton1, PushButton5, PushButton6,
                                PushButton3, PushButton9, PushButton4, PushButton7, Option1,
                                Option2,     PushButton2, PushButton8, PushButton10};
    // Links each widget to the next in the list, so focus moves in list order; a list of fewer
    // than two widgets would set nothing.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void Form1::connectHandlers()
{
    // Each button goes to the Form1 method of the same name, which then forwards to its subsystem.
    connect(PushButton1, &QPushButton::clicked, this, &Form1::PushButton1_Click);
    connect(PushButton2, &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(PushButton3, &QPushButton::clicked, this, &Form1::PushButton3_Click);
    connect(PushButton4, &QPushButton::clicked, this, &Form1::PushButton4_Click);
    connect(PushButton5, &QPushButton::clicked, this, &Form1::PushButton5_Click);
    connect(PushButton6, &QPushButton::clicked, this, &Form1::PushButton6_Click);
    connect(PushButton7, &QPushButton::clicked, this, &Form1::PushButton7_Click);
    connect(PushButton8, &QPushButton::clicked, this, &Form1::PushButton8_Click);
    connect(PushButton9, &QPushButton::clicked, this, &Form1::PushButton9_Click);
    connect(PushButton10, &QPushButton::clicked, this, &Form1::PushButton10_Click);
    // Only a change of selection counts: clicking the selected option again keeps the results.
    connect(Option1, &QRadioButton::toggled, this, [this](bool selected) {
        // toggled fires for the option losing the check as well as the one gaining it. Only the
        // gaining one acts, so one change makes exactly one call.
        if (selected)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            Option2_Click();
    });

    // ListView2's moves only reset the pointer, so its handler takes no position, unlike
    // ListView1's handler.
    connect(ListView1, &ListViewWidget::doubleClicked, this, &Form1::ListView1_DblClick);
    connect(ListView1, &ListViewWidget::mousePressed, this, &Form1::ListView1_MouseDown);
    connect(ListView1, &ListViewWidget::itemClicked, this, &Form1::ListView1_ItemClick);
    connect(ListView1, &ListViewWidget::mouseMoved, this, &Form1::ListView1_MouseMove);
    connect(ListView1, &ListViewWidget::mouseReleased, this, &Form1::ListView1_MouseUp);
    connect(ListView1, &ListViewWidget::dragMoved, this, &Form1::ListView1_OLEDragOver);
    connect(ListView1, &ListViewWidget::dropped, this, &Form1::ListView1_OLEDragDrop);
    connect(ListView2, &ListViewWidget::doubleClicked, this, &Form1::ListView2_DblClick);
    connect(ListView2, &ListViewWidget::keyDown, this, &Form1::ListView2_KeyDown);
    connect(ListView2, &ListViewWidget::mouseMoved, this, &Form1::ListView2_MouseMove);
}

// Handlers: each one hands over to the subsystem that owns its steps.

void Form1::PushButton1_Click()
{
    fileListHandlers_->PushButton1_Click();
}
void Form1::PushButton5_Click()
{
    fileListHandlers_->PushButton5_Click();
}
void Form1::PushButton8_Click()
{
    fileListHandlers_->PushButton8_Click();
}
void Form1::PushButton10_Click()
{
    sampleFiles_->PushButton10_Click();
}
void Form1::PushButton4_Click()
{
    countRunHandlers_->PushButton4_Click();
}
void Form1::PushButton7_Click()
{
    countRunHandlers_->PushButton7_Click();
}
void Form1::PushButton2_Click()
{
    outputHandlers_->PushButton2_Click();
}
void Form1::PushButton6_Click()
{
    outputHandlers_->PushButton6_Click();
}
void Form1::PushButton3_Click()
{
    outputHandlers_->PushButton3_Click();
}
// Not an event handler: it returns the output subsystem's answer unchanged.
bool Form1::SaveResultsAsExcelFileIsExcelInstalled()
{
    return outputHandlers_->SaveResultsAsExcelFileIsExcelInstalled();
}
void Form1::PushButton9_Click()
{
    outputHandlers_->PushButton9_Click();
}
void Form1::ListView1_DblClick()
{
    fileListHandlers_->ListView1_DblClick();
}
void Form1::ListView1_MouseDown()
{
    fileListHandlers_->ListView1_MouseDown();
}
void Form1::ListView1_ItemClick()
{
    fileListHandlers_->ListView1_ItemClick();
}
void Form1::ListView1_MouseMove(QPoint position)
{
    fileListHandlers_->ListView1_MouseMove(position);
}
void Form1::ListView1_MouseUp()
{
    fileListHandlers_->ListView1_MouseUp();
}
void Form1::ListView1_OLEDragOver(QDragMoveEvent* event)
{
    fileListHandlers_->ListView1_OLEDragOver(event);
}
void Form1::ListView1_OLEDragDrop(QDropEvent* event)
{
    fileListHandlers_->ListView1_OLEDragDrop(event);
}
void Form1::ListView2_DblClick()
{
    outputHandlers_->ListView2_DblClick();
}
void Form1::ListView2_KeyDown(int keyCode, int shift)
{
    outputHandlers_->ListView2_KeyDown(keyCode, shift);
}

void Form1::Option1_Click()
{
    // Passes the results model along with the new mode; SelectCountMode decides what changes in
    // it.
    SelectCountMode(resultsListModel_, CountMode::SeparateCountsPerFile);
}
void Form1::Option2_Click()
{
    SelectCountMode(resultsListModel_, CountMode::OneCountForAllFiles);
}

// Pointer handlers: the hand over push buttons, the arrow over the background, the frame
// and the results; while the hourglass shows, nothing changes.

void Form1::Form_MouseMove()
{
    // The hourglass marks a running operation, and hovering must not replace it until that
    // operation sets another pointer.
    if (mousePointer_ != pointers::Hourglass)
        setMousePointer(pointers::Default);
}

// The frame, the results list and the bare background all show the arrow.
void Form1::Frame1_MouseMove()
{
    Form_MouseMove();
}
void Form1::ListView2_MouseMove()
{
    Form_MouseMove();
}

void Form1::PushButton_MouseMove()
{
    // Any push button shows the Custom pointer, under the same hourglass rule.
    if (mousePointer_ != pointers::Hourglass)
        setMousePointer(pointers::Custom);
}

void Form1::mouseMoveEvent(QMouseEvent* event)
{
    // Controls pass on the moves they do not use; only the background's own count here.
    if (!childAt(event->position().toPoint()))
        Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // Only moves are looked at; other events pass through untouched.
    if (event->type() == QEvent::MouseMove) {
        if (watched == Frame1)
            Frame1_MouseMove();
        else if (qobject_cast<QPushButton*>(watched))
            PushButton_MouseMove();
    }
    // The base filter returns false, so the watched widget still receives the event.
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Closing ends the program at once, also from inside a long handler; nothing is saved
    // because settings were written through when they changed.
    event->accept();
    services_.endProgram();
}

// MainWindow

void Form1::setMousePointer(int value)
{
    // The value is stored before the cursor changes, so mousePointer() and the hourglass checks
    // see the new state. Any value other than Hourglass or Custom shows the arrow.
    mousePointer_ = value;
    switch (value) {
    case pointers::Hourglass:
        setCursor(Qt::WaitCursor);
        break;
    case pointers::Custom:
        // With no custom picture loaded, the pointing hand is used.
        setCursor(customPointer_.value_or(QCursor(Qt::PointingHandCursor)));
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

bool Form1::separateCountsSelected() const
{
    // The mode is read from the buttons on each call; no copy of it is kept in the window.
    return Option1->isChecked();
}
bool Form1::oneCountSelected() const
{
    return Option2->isChecked();
}
ProgressDisplay& Form1::progressBar()
{
    // The progress bar is handed out through its ProgressDisplay interface.
    return *ProgressBar1;
}
void Form1::enableResultsList()
{
    ListView2->setEnabled(true);
}
std::optional<int> Form1::selectedFileEntry() const
{
    // Forwards the list view's selection unchanged, including an empty result.
    return ListView1->selectedItem();
}
void Form1::selectFileEntry(int number)
{
    ListView1->selectItem(number);
}
std::optional<int> Form1::selectedResultRow() const
{
    return ListView2->selectedItem();
}

} // namespace glyphtally
