/*
 * Builds the program's main window from a fixed design measured in twips. Its controls go into a
 * layout that refits them on every resize, and each control's signals are wired to handler objects
 * made after the controls exist. The handlers get the window itself as their WindowControls and
 * read or change it through the small methods at the end. The window remembers the current mouse
 * pointer, so an hourglass shown during work is not replaced by hover pointers. Closing saves only
 * the window's placement, then ends the program through the services.
 */
#include "MainWindow.h"

#include "ProgressBar.h"
#include "ResultsDelegate.h"
#include "SampleFiles.h"
#include "platform/PathChecks.h"
#include "window/CountRunHandlers.h"
#include "window/FileListHandlers.h"
#include "window/IgnoringFailures.h"
#include "window/ListReordering.h"
#include "window/ListViewWidget.h"
#include "window/OutputHandlers.h"
#include "window/ResultsColumns.h"
#include "window/ResultsContextMenu.h"
#include "window/ResultsListHandlers.h"
#include "window/WindowPlacement.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// Converts twips to pixels by integer division: (120, 1680, 3840, 405) becomes (8, 112, 256, 27).
QRect twips(int left, int top, int width, int height)
{
    return {left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel, height / TwipsPerPixel};
}

// The designed size, 8040 by 8475 twips, is 536 by 565 pixels.
constexpr QSize DesignedSize(8040 / TwipsPerPixel, 8475 / TwipsPerPixel);

// Every font made here is bold; only the point size varies.
QFont arial(double points)
{
    QFont font(u"Arial"_s);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

// With CustomizeWindowHint the title bar shows only the parts listed: title, system menu, and the
// minimize, maximize and close buttons.
MainWindow::MainWindow(Services services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)), errorBox_(services_.messages), layout_(DesignedSize),
      fileListModel_(new FileListModel(this)), resultsListModel_(new ResultsListModel(this))
{
    setObjectName(u"Form1"_s);
    // The designed size is both the starting size and the smallest size.
    setMinimumSize(DesignedSize);
    resize(DesignedSize);
    setFont(arial(9));
    setAutoFillBackground(true);
    // The palette is copied and only its window colour changed to white, which auto-fill paints as
    // the background.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Lets mouseMoveEvent see hovering over the background, to reset the pointer there.
    setMouseTracking(true);

    // Controls must exist before the tab order and the handlers, some of which are given
    // references to the views.
    createControls();
    setTabOrder();

    fileListHandlers_ = std::make_unique<FileListHandlers>(*this, services_, errorBox_);
    // The reordering reads its drag pointer from drag.ico in the program folder, again on each
    // click.
    fileListReordering_ = std::make_unique<ListReordering>(*this, *fileListView_, services_.fileSystem,
                                                           joinPath(services_.programFolder, u"drag.ico"_s));
    countRunHandlers_ = std::make_unique<CountRunHandlers>(*this, services_, errorBox_);
    outputHandlers_ = std::make_unique<OutputHandlers>(*this, services_, errorBox_);
    sampleFiles_ = std::make_unique<SampleFiles>(*this, services_, errorBox_);
    resultsListHandlers_ = std::make_unique<ResultsListHandlers>(*this, *resultsView_, services_, *this);
    // The menu is a child of the window and goes with it; the handler objects are held by unique
    // pointers.
    resultsMenu_ = new ResultsContextMenu(*this, *resultsListHandlers_, this);
    // Connections come last, once every handler object they capture exists.
    connectHandlers();
}

MainWindow::~MainWindow()
{
    // Children go in the order they were made, so the models would go first: the views
    // that show them go before them.
    delete fileListView_;
    delete resultsView_;
}

void MainWindow::addGivenPaths(const QStringList& paths)
{
    fileListHandlers_->addGivenPaths(paths);
}

void MainWindow::showOnScreen(QRect available)
{
    std::optional<WindowPlacement> remembered;
    // A failure while reading the remembered placement leaves it empty, and openingPlacement then
    // places the window without one.
    ignoringFailures([&] { remembered = rememberedPlacement(services_.settings); });
    const WindowPlacement placement = openingPlacement(remembered, DesignedSize, available);
    // Size and position are set before showing, so the window first appears in its final place.
    resize(placement.geometry.size());
    move(placement.geometry.topLeft());
    if (placement.maximized)
        showMaximized();
    else
        show();
}

ResultsContextMenu& MainWindow::resultsContextMenu()
{
    // Each caller gets the menu refreshed just before use.
    resultsMenu_->refresh();
    return *resultsMenu_;
}

void MainWindow::createControls()
{
    using Across = ResizableLayout::Across;
    using Band = ResizableLayout::Band;
    // Every push button gets the same setup: an 11.25 point bold font, a white face, mouse
    // tracking, and this window as its event filter so hovering it shows the hand pointer.
    const auto button = [this](const char16_t* name, const char16_t* caption, QRect geometry, Across across,
                               Band band) {
        auto* pushButton = new QPushButton(QString::fromUtf16(caption), this);
        pushButton->setObjectName(QString::fromUtf16(name));
        layout_.add(*pushButton, geometry, across, band);
        pushButton->setFont(arial(11.25));
        QPalette face = pushButton->palette();
        face.setColor(QPalette::Button, Qt::white);
        pushButton->setPalette(face);
        pushButton->setMouseTracking(true);
        pushButton->installEventFilter(this);
        return pushButton;
    };

    fileListView_ = new ListViewWidget(*fileListModel_, this);
    fileListView_->setObjectName(u"ListView1"_s);
    layout_.add(*fileListView_, twips(120, 120, 7800, 1455), Across::Whole, Band::FileList);
    fileListView_->setFont(arial(9));
    fileListView_->setToolTip(u"Drag and drop files here. Double-click item to remove it. Move | line to right and out "
                              u"of window to reveal full names."_s);
    // Files can be dropped onto the list, but the list starts no outgoing drag of its own.
    fileListView_->setAcceptDrops(true);
    fileListView_->setDragEnabled(false);
    // Headers and the selection reach across the whole list.
    fileListView_->header()->setStretchLastSection(true);

    addFilesButton_ = button(u"PushButton1", u"Add Text Or Word Doc File(s)", twips(120, 1680, 3840, 405),
                             Across::LeftHalf, Band::BetweenLists);
    addFolderButton_ = button(u"PushButton5", u"Add All File(s) In Folder", twips(4080, 1665, 3840, 405),
                              Across::RightHalf, Band::BetweenLists);
    clearListButton_ =
        button(u"PushButton8", u"Clear List", twips(120, 2190, 3840, 405), Across::LeftHalf, Band::BetweenLists);
    loadSamplesButton_ = button(u"PushButton10", u"Load Sample/Example Files", twips(4080, 2190, 3840, 405),
                                Across::RightHalf, Band::BetweenLists);
    countTextButton_ = button(u"PushButton4", u"Start Counting Character Frequency In Text File(s)",
                              twips(120, 2700, 7800, 405), Across::Whole, Band::BetweenLists);
    countWordButton_ = button(u"PushButton7", u"Start Counting Character Frequency In Word Document(s)",
                              twips(120, 3210, 7800, 405), Across::Whole, Band::BetweenLists);

    optionsFrame_ = new QGroupBox(u"Options"_s, this);
    optionsFrame_->setObjectName(u"Frame1"_s);
    layout_.add(*optionsFrame_, twips(120, 3690, 7800, 1080), Across::Whole, Band::BetweenLists);
    optionsFrame_->setMouseTracking(true);
    optionsFrame_->installEventFilter(this);
    // The radio buttons are children of the frame, placed by fixed geometry inside it rather than
    // through the layout.
    oneCountOption_ = new QRadioButton(u"Give one count for all files"_s, optionsFrame_);
    oneCountOption_->setObjectName(u"Option2"_s);
    oneCountOption_->setGeometry(twips(240, 300, 3750, 285));
    // Set before connectHandlers, so selecting this default does not call selectCountMode.
    oneCountOption_->setChecked(true);
    separateCountsOption_ = new QRadioButton(u"Give separate counts for each file"_s, optionsFrame_);
    separateCountsOption_->setObjectName(u"Option1"_s);
    separateCountsOption_->setGeometry(twips(240, 650, 3750, 285));

    resultsView_ = new ListViewWidget(*resultsListModel_, this);
    resultsView_->setObjectName(u"ListView2"_s);
    layout_.add(*resultsView_, twips(120, 4890, 7800, 1935), Across::Whole, Band::ResultsList);
    resultsView_->setFont(arial(9));
    // The delegate is parented to the view and goes with it.
    resultsView_->setItemDelegate(new ResultsDelegate(*resultsListModel_, resultsView_));
    // Many rows are ticked at once: selected with Ctrl+A, Shift and Ctrl, ticked with Space.
    resultsView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Space is held back from the list's own handling so only the handlers act on it.
    resultsView_->reserveKeyForHandlers(Qt::Key_Space);
    resultsView_->header()->setStretchLastSection(true);
    // Clickable headers emit sectionClicked, which connectHandlers routes to sorting.
    resultsView_->header()->setSectionsClickable(true);
    // The view emits customContextMenuRequested instead of showing a menu itself.
    resultsView_->setContextMenuPolicy(Qt::CustomContextMenu);

    saveTextButton_ = button(u"PushButton6", u"Save Results As Text File", twips(120, 6930, 3840, 405),
                             Across::LeftHalf, Band::BelowLists);
    saveExcelButton_ = button(u"PushButton3", u"Save Results As Excel File", twips(4080, 6930, 3840, 405),
                              Across::RightHalf, Band::BelowLists);
    copyButton_ = button(u"PushButton2", u"Copy Results To Clipboard", twips(120, 7455, 3840, 405), Across::LeftHalf,
                         Band::BelowLists);
    clearResultsButton_ =
        button(u"PushButton9", u"Clear Results", twips(4080, 7455, 3840, 405), Across::RightHalf, Band::BelowLists);

    progressBar_ = new ProgressBar(this);
    progressBar_->setObjectName(u"ProgressBar1"_s);
    layout_.add(*progressBar_, twips(120, 7965, 7800, 405), Across::Whole, Band::BelowLists);
    progressBar_->setCaption(u"Progress Bar"_s);
}

void MainWindow::setTabOrder()
{
    // The design's tab indexes: ListView1 0, ListView2 1, PushButton1 2, PushButton5 3,
    // PushButton6 4, PushButton3 5, PushButton9 6, ProgressBar1 7 (takes no focus),
    // PushButton4 8, PushButton7 9, Frame1 10, Option1 11, Option2 12, PushButton2 13,
    // PushButton8 14, PushButton10 15.
    const QList<QWidget*> order{fileListView_,    resultsView_,          addFilesButton_,     addFolderButton_,
                                saveTextButton_,  saveExcelButton_,      clearResultsButton_, countTextButton_,
                                countWordButton_, separateCountsOption_, oneCountOption_,     copyButton_,
                                clearListButton_, loadSamplesButton_};
    // Each consecutive pair is linked, so focus moves through the list in order; the progress bar
    // is left out because it takes no focus.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void MainWindow::connectHandlers()
{
    // Raw pointers captured by the lambdas; the window owns the handlers, and the connections end
    // with the window.
    FileListHandlers* fileList = fileListHandlers_.get();
    ListReordering* reordering = fileListReordering_.get();
    CountRunHandlers* countRuns = countRunHandlers_.get();
    OutputHandlers* output = outputHandlers_.get();

    connect(addFilesButton_, &QPushButton::clicked, this, [fileList] { fileList->addFiles(); });
    connect(addFolderButton_, &QPushButton::clicked, this, [fileList] { fileList->addFolderTree(); });
    connect(clearListButton_, &QPushButton::clicked, this, [fileList] { fileList->clearFileList(); });
    connect(loadSamplesButton_, &QPushButton::clicked, this, [this] { sampleFiles_->loadSampleFiles(); });
    connect(countTextButton_, &QPushButton::clicked, this, [countRuns] { countRuns->countTextFiles(); });
    connect(countWordButton_, &QPushButton::clicked, this, [countRuns] { countRuns->countWordDocuments(); });
    connect(saveTextButton_, &QPushButton::clicked, this, [output] { output->saveTextFile(); });
    connect(saveExcelButton_, &QPushButton::clicked, this, [output] { output->saveExcelFile(); });
    connect(copyButton_, &QPushButton::clicked, this, [output] { output->copyToClipboard(); });
    connect(clearResultsButton_, &QPushButton::clicked, this, [output] { output->clearResults(); });
    // Only a change of selection counts: clicking the selected option again keeps the results.
    const auto selectingMode = [this](CountMode mode) {
        // toggled fires on both buttons when the choice switches, with false on the one left, so
        // acting only on true runs selectCountMode once per switch.
        return [this, mode](bool selected) {
            if (selected)
                ignoringFailures([&] { selectCountMode(*resultsListModel_, *resultsView_, mode); });
        };
    };
    connect(separateCountsOption_, &QRadioButton::toggled, this, selectingMode(CountMode::SeparateCountsPerFile));
    connect(oneCountOption_, &QRadioButton::toggled, this, selectingMode(CountMode::OneCountForAllFiles));

    connect(fileListView_, &ListViewWidget::doubleClicked, this, [fileList] { fileList->removeSelectedFile(); });
    connect(fileListView_, &ListViewWidget::dragMoved, this,
            [fileList](QDragMoveEvent* event) { fileList->acceptFileDrag(event); });
    connect(fileListView_, &ListViewWidget::dropped, this,
            [fileList](QDropEvent* event) { fileList->addDroppedFiles(event); });
    // The widget emits mousePressed before its own selection handling and itemClicked after it, so
    // the press arms before the click picks up the newly selected entry.
    connect(fileListView_, &ListViewWidget::mousePressed, this, [reordering] { reordering->arm(); });
    connect(fileListView_, &ListViewWidget::itemClicked, this, [reordering] { reordering->pickUpSelected(); });
    connect(fileListView_, &ListViewWidget::mouseMoved, this,
            [reordering](QPoint position) { reordering->moveOver(position); });
    connect(fileListView_, &ListViewWidget::mouseReleased, this, [reordering] { reordering->disarm(); });
    connect(resultsView_, &ListViewWidget::doubleClicked, this, [output] { output->removeSelectedResult(); });
    // Both handlers connected to the results list's keyPressed get every key, in the order
    // connected, and each checks the key itself.
    connect(resultsView_, &ListViewWidget::keyPressed, this,
            [output](int key) { output->removeSelectedFileOnDelete(key); });
    // Hovering the results list shows the arrow unless the hourglass is up.
    connect(resultsView_, &ListViewWidget::mouseMoved, this, &MainWindow::showArrowPointer);

    ResultsListHandlers* resultsList = resultsListHandlers_.get();
    connect(resultsView_, &ListViewWidget::keyPressed, this,
            [resultsList](int key) { resultsList->tickSelectedOnSpace(key); });
    connect(resultsView_->header(), &QHeaderView::sectionClicked, this,
            [resultsList](int section) { resultsList->sortByHeader(section); });
    connect(resultsView_, &ListViewWidget::customContextMenuRequested, this,
            [this](QPoint at) { resultsMenu_->popUp(resultsView_->viewport()->mapToGlobal(at)); });
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    // The layout refits the controls to the new size before the base class handles the event.
    layout_.apply(size());
    QWidget::resizeEvent(event);
}

void MainWindow::showArrowPointer()
{
    // The hourglass stays up while work runs; hovering changes the pointer only when it is not
    // shown.
    if (mousePointer_ != pointers::Hourglass)
        setMousePointer(pointers::Default);
}

void MainWindow::showHandPointer()
{
    if (mousePointer_ != pointers::Hourglass)
        setMousePointer(pointers::Custom);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Controls pass on the moves they do not use; only the background's own count here.
    if (!childAt(event->position().toPoint()))
        showArrowPointer();
    QWidget::mouseMoveEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse moves matter here, and the filter never consumes an event: it returns the base
    // class's answer, which is false.
    if (event->type() == QEvent::MouseMove) {
        // The frame is watched so that hovering it shows the arrow, while hovering any push button
        // shows the hand.
        if (watched == optionsFrame_)
            showArrowPointer();
        else if (qobject_cast<QPushButton*>(watched))
            showHandPointer();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing ends the program at once, also from inside a long handler; only the window's
    // place is saved, as settings were written through when they changed.
    ignoringFailures([&] { rememberPlacement(services_.settings, {QRect(pos(), size()), isMaximized()}); });
    event->accept();
    services_.endProgram();
}

// WindowControls

void MainWindow::setMousePointer(MousePointer pointer)
{
    // Stored first, so later hover checks compare against the pointer now set.
    mousePointer_ = pointer;
    switch (pointer) {
    case pointers::Hourglass:
        setCursor(Qt::WaitCursor);
        break;
    case pointers::Custom:
        // With no custom pointer loaded, the pointing hand is used instead.
        setCursor(customPointer_.value_or(QCursor(Qt::PointingHandCursor)));
        break;
    case pointers::Default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

bool MainWindow::isCounting() const
{
    // Valid only once the constructor has made the count run handlers.
    return countRunHandlers_->isCounting();
}

bool MainWindow::separateCountsSelected() const
{
    return separateCountsOption_->isChecked();
}
bool MainWindow::oneCountSelected() const
{
    return oneCountOption_->isChecked();
}
ProgressDisplay& MainWindow::progressBar()
{
    // The progress bar widget is handed out as the ProgressDisplay that handlers update.
    return *progressBar_;
}
void MainWindow::enableResultsList()
{
    resultsView_->setEnabled(true);
}
std::optional<int> MainWindow::selectedFileEntry() const
{
    return fileListView_->selectedItem();
}
void MainWindow::selectFileEntry(int number)
{
    // The view's selectItem reports pending rows first, so any held number can be selected.
    fileListView_->selectItem(number);
}
std::optional<int> MainWindow::selectedResultRow() const
{
    return resultsView_->selectedItem();
}
WindowCountOptions MainWindow::countOptions() const
{
    // Read through the results list handlers, which were given this window when they were made.
    return resultsListHandlers_->countOptions();
}

} // namespace glyphtally
