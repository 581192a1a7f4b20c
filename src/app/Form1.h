/*
 * Declares the main window, which is both a QWidget and the MainWindow interface that the handler
 * subsystems work through. It exposes the controls under their design names, along with the two
 * list models, the pointer value and the count-run flag, and it owns the subsystems its event
 * handlers forward to. The file also declares the product name and home page constants and the
 * title-shortening function.
 */
#pragma once

#include "core/ErrorReportBox.h"
#include "core/ListViewModel.h"
#include "core/MainWindow.h"
#include "core/Services.h"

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
class ListViewWidget;
class OutputHandlers;
class ProgressBar;
class SampleFiles;

// A UTF-16 literal; the headless counter passes it as text to its window.
inline constexpr char16_t ProductName[] = u"Glyphtally";
inline constexpr char16_t HomePageAddress[] = u"https://glyphtally.example/";

// The program's one window. It owns the controls and wires their events to the handlers;
// the handlers' steps live in the subsystem that owns them.
class Form1 final : public QWidget, public MainWindow
{
    Q_OBJECT

public:
    // Builds the controls, then the handler subsystems, and then connects them; the services are
    // moved in.
    explicit Form1(Services services, QWidget* parent = nullptr);
    ~Form1() override;

    // Start-up
    void Form_Load();
    void ApplySkin();
    void OpenHomePageByChance();
    void SetApplicationTitle();

    // Handlers, named after their control and event
    void PushButton1_Click();
    void PushButton2_Click();
    void PushButton3_Click();
    void PushButton4_Click();
    void PushButton5_Click();
    void PushButton6_Click();
    void PushButton7_Click();
    void PushButton8_Click();
    void PushButton9_Click();
    void PushButton10_Click();
    bool SaveResultsAsExcelFileIsExcelInstalled();
    void Option1_Click();
    void Option2_Click();
    void Form_MouseMove();
    void Frame1_MouseMove();
    void ListView2_MouseMove();
    void PushButton_MouseMove();
    void ListView1_DblClick();
    void ListView1_MouseDown();
    void ListView1_ItemClick();
    void ListView1_MouseMove(QPoint position);
    void ListView1_MouseUp();
    void ListView1_OLEDragOver(QDragMoveEvent* event);
    void ListView1_OLEDragDrop(QDropEvent* event);
    void ListView2_DblClick();
    void ListView2_KeyDown(int keyCode, int shift);

    // MainWindow
    QString applicationTitle() const override { return ApplicationTitle; }
    ListViewModel& fileList() override { return fileListModel_; }
    ListViewModel& resultsList() override { return resultsListModel_; }
    // Holds one of the pointers values; setMousePointer keeps this value and the cursor in step.
    int mousePointer() const override { return mousePointer_; }
    void setMousePointer(int value) override;
    bool countRunFlag() const override { return countRunFlag_; }
    void setCountRunFlag(bool running) override { countRunFlag_ = running; }
    bool separateCountsSelected() const override;
    bool oneCountSelected() const override;
    ProgressDisplay& progressBar() override;
    void enableResultsList() override;
    std::optional<int> selectedFileEntry() const override;
    void selectFileEntry(int number) override;
    std::optional<int> selectedResultRow() const override;

    // When this is false, the Custom pointer shows the pointing hand instead.
    bool hasCustomPointerPicture() const { return customPointer_.has_value(); }
    Services& services() { return services_; }

    // The controls, by their design names
    ListViewWidget* ListView1 = nullptr;
    // These stay null until createControls runs in the constructor. Each control is a child of the
    // window or of Frame1, which deletes it.
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton5 = nullptr;
    QPushButton* PushButton8 = nullptr;
    QPushButton* PushButton10 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton7 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option1 = nullptr;
    ListViewWidget* ListView2 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton9 = nullptr;
    ProgressBar* ProgressBar1 = nullptr;

    QString ApplicationTitle;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void connectHandlers();
    void setTabOrder();

    // Must stay declared before errorBox_, which is built from services_.messages.
    Services services_;
    ErrorReportBox errorBox_;
    // Constructed before the constructor body runs, so the list views can be built on them there.
    ListViewModel fileListModel_;
    ListViewModel resultsListModel_;
    // Starts at Default, so hover changes work until an operation sets the hourglass.
    int mousePointer_ = pointers::Default;
    // Only stored and reported here.
    bool countRunFlag_ = false;
    std::optional<QCursor> customPointer_;

    // Declared last, so these are destroyed first, while the models, services and error box they
    // were given still exist. The controls outlive them too, because the QWidget destructor
    // deletes the controls after Form1's members are destroyed.
    std::unique_ptr<FileListHandlers> fileListHandlers_;
    std::unique_ptr<CountRunHandlers> countRunHandlers_;
    std::unique_ptr<OutputHandlers> outputHandlers_;
    std::unique_ptr<SampleFiles> sampleFiles_;
};

// The application title: the product name without its last word, shortened word by word
// until it is at most 40 characters long; a name without a blank stays whole.
QString shortenedTitle(const QString& productName);

} // namespace glyphtally
