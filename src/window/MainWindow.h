#pragma once

#include "window/ErrorReportBox.h"
#include "window/FileListModel.h"
#include "window/ResizableLayout.h"
#include "window/ResultsListModel.h"
#include "window/Services.h"
#include "window/WindowControls.h"

#include <QCursor>
#include <QWidget>

#include <memory>
#include <optional>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace glyphtally {

class CountRunHandlers;
class FileListHandlers;
class ListReordering;
class ListViewWidget;
class OutputHandlers;
class ProgressBar;
class ResultsContextMenu;
class ResultsListHandlers;
class SampleFiles;

inline constexpr char16_t ProductName[] = u"Glyphtally";
inline constexpr char16_t HomePageAddress[] = u"https://glyphtally.example/";

// The program's one window, object name "Form1". It lays out the controls and connects each
// one's events straight to the handler object that owns its steps; the controls, the list
// models and the handlers are its own. Tests and the end-to-end driver find the controls by
// their object names (PushButton4, ListView1, Option2...). It opens at the designed size, with
// every control where the design put it, and may grow: the lists take the room.
class MainWindow final : public QWidget, public WindowControls
{
    Q_OBJECT

public:
    explicit MainWindow(Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence, trapped as one handler.
    void startUp();
    // Files and folders named on the command line, into the file list.
    void addGivenPaths(const QStringList& paths);
    // Shows the window where it was last, or at the designed size in the middle of the
    // screen area available.
    void showOnScreen(QRect available);

    // The results list's context menu, as it would show now.
    ResultsContextMenu& resultsContextMenu();

    // WindowControls
    QString applicationTitle() const override { return applicationTitle_; }
    FileListModel& fileList() override { return *fileListModel_; }
    ResultsListModel& resultsList() override { return *resultsListModel_; }
    MousePointer mousePointer() const override { return mousePointer_; }
    void setMousePointer(MousePointer pointer) override;
    bool countRunFlag() const override { return countRunFlag_; }
    // A count run's thread is at work, or what it told is still to be shown.
    bool isCounting() const;
    void setCountRunFlag(bool running) override { countRunFlag_ = running; }
    bool separateCountsSelected() const override;
    bool oneCountSelected() const override;
    ProgressDisplay& progressBar() override;
    void enableResultsList() override;
    std::optional<int> selectedFileEntry() const override;
    void selectFileEntry(int number) override;
    std::optional<int> selectedResultRow() const override;
    WindowCountOptions countOptions() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void connectHandlers();
    void setTabOrder();

    // Start-up steps
    void applySkin();
    void openHomePageByChance();
    void setApplicationTitle();

    // The hand over push buttons, the arrow over the background, the frame and the
    // results; while the hourglass shows, nothing changes.
    void showArrowPointer();
    void showHandPointer();

    Services services_;
    ErrorReportBox errorBox_;
    QString applicationTitle_;
    MousePointer mousePointer_ = pointers::Default;
    bool countRunFlag_ = false;
    std::optional<QCursor> customPointer_;
    ResizableLayout layout_;

    // Children of the window; the views are deleted before the models they show.
    FileListModel* fileListModel_ = nullptr;
    ResultsListModel* resultsListModel_ = nullptr;
    ListViewWidget* fileListView_ = nullptr;       // ListView1
    QPushButton* addFilesButton_ = nullptr;        // PushButton1
    QPushButton* addFolderButton_ = nullptr;       // PushButton5
    QPushButton* clearListButton_ = nullptr;       // PushButton8
    QPushButton* loadSamplesButton_ = nullptr;     // PushButton10
    QPushButton* countTextButton_ = nullptr;       // PushButton4
    QPushButton* countWordButton_ = nullptr;       // PushButton7
    QGroupBox* optionsFrame_ = nullptr;            // Frame1
    QRadioButton* oneCountOption_ = nullptr;       // Option2
    QRadioButton* separateCountsOption_ = nullptr; // Option1
    ListViewWidget* resultsView_ = nullptr;        // ListView2
    QPushButton* saveTextButton_ = nullptr;        // PushButton6
    QPushButton* saveExcelButton_ = nullptr;       // PushButton3
    QPushButton* copyButton_ = nullptr;            // PushButton2
    QPushButton* clearResultsButton_ = nullptr;    // PushButton9
    ProgressBar* progressBar_ = nullptr;           // ProgressBar1
    ResultsContextMenu* resultsMenu_ = nullptr;

    std::unique_ptr<FileListHandlers> fileListHandlers_;
    std::unique_ptr<ListReordering> fileListReordering_;
    std::unique_ptr<CountRunHandlers> countRunHandlers_;
    std::unique_ptr<OutputHandlers> outputHandlers_;
    std::unique_ptr<SampleFiles> sampleFiles_;
    std::unique_ptr<ResultsListHandlers> resultsListHandlers_;
};

// The application title: the product name without its last word, shortened word by word
// until it is at most 40 characters long; a name without a blank stays whole.
QString shortenedTitle(const QString& productName);

} // namespace glyphtally
