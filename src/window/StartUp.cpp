// The window's start-up sequence and its steps.

#include "MainWindow.h"

#include "ListViewWidget.h"
#include "SampleFiles.h"
#include "platform/Failure.h"
#include "platform/PathChecks.h"
#include "platform/seams/Desktop.h"
#include "platform/seams/FileSystem.h"
#include "platform/seams/SettingsStore.h"
#include "window/CodeLocations.h"
#include "window/HandlerTrap.h"
#include "window/ResultsListHandlers.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// A cursor file's hot spot stands in its first directory entry, where an icon keeps its
// colour planes and bit count.
QPoint cursorHotSpot(const QString& path)
{
    // The hot spot is read from the raw bytes rather than from the pixmap; a file that cannot be
    // opened gives the point (0, 0).
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Fourteen bytes reach the first entry's two hot-spot words at offsets 10 and 12; a shorter
    // read is refused below before any word is taken.
    const QByteArray head = file.read(14);
    // Each word is little-endian: the bytes 0x10 and 0x01 at offset 10 give 0x0110, an x of 272.
    const auto word = [&head](qsizetype at) {
        return static_cast<unsigned char>(head[at]) | static_cast<unsigned char>(head[at + 1]) << 8;
    };
    // The size test comes first, so word never reads past a short head; a type word other than 2
    // also falls back to (0, 0).
    if (head.size() < 14 || word(2) != 2)
        return {};
    return {word(10), word(12)};
}

QCursor loadCursorFile(const QString& path)
{
    // A file Qt cannot decode as a cursor throws Failure 481 before its bytes are read a second
    // time for the hot spot.
    const QPixmap picture(path, "CUR");
    if (picture.isNull())
        throw Failure(481, u"Invalid picture"_s);
    const QPoint hotSpot = cursorHotSpot(path);
    return QCursor(picture, hotSpot.x(), hotSpot.y());
}

void paintButtonFace(QWidget& widget)
{
    // The widget's own palette is copied so only its Window role changes, taking the application's
    // button colour; without auto-fill the new background would not be painted.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

// The labels of the start-up's steps, as the error box shows them.
namespace label {
constexpr int ApplySkin = 100;
constexpr int TestHandPointer = 104;
constexpr int LoadHandPointer = 106;
constexpr int OpenHomePage = 108;
constexpr int RecordSamples = 108; // the label the step before it had, as the design numbers it
constexpr int RecordSamplesAgain = 124;
constexpr int SetTitles = 126;
constexpr int AddFileListColumn = 128;
constexpr int SizeFileListColumn = 130;
constexpr int AddCharacterColumn = 132;
constexpr int AddCountColumn = 134;
constexpr int SizeCharacterColumn = 136;
constexpr int SizeCountColumn = 138;
} // namespace label

} // namespace

// The loop cuts at the last blank at least once, then again while the title is longer than 40:
// "Alpha Beta Gamma" becomes "Alpha Beta". A name with no blank comes back whole, even when it is
// longer than 40.
QString shortenedTitle(const QString& productName)
{
    QString title = productName;
    do {
        const qsizetype lastBlank = title.lastIndexOf(u' ');
        if (lastBlank < 0)
            break;
        title.truncate(lastBlank);
    } while (title.size() > 40);
    return title;
}

void MainWindow::startUp()
{
    // Each step hands its label and its action to the trap, which reports to the error box under
    // the start-up location.
    HandlerTrap step(errorBox_, locations::StartUp);
    // The snapshot setting is read anew at each call, so the second recording step records again
    // only when the setting is still empty after the first.
    const auto snapshotIsEmpty = [this] { return services_.settings.read(u"Snapshot"_s, QString()).isEmpty(); };

    step(label::ApplySkin, [&] { applySkin(); });
    const QString handPointer = joinPath(services_.programFolder, u"HAND-M.CUR"_s);
    // When the test step gives no value, value_or(true) loads the pointer as though the file were
    // there.
    if (step(label::TestHandPointer, [&] { return fileExists(services_.fileSystem, handPointer); }).value_or(true))
        step(label::LoadHandPointer, [&] { customPointer_ = loadCursorFile(handPointer); });
    step(label::OpenHomePage, [&] { openHomePageByChance(); });
    step(label::RecordSamples, [&] {
        if (snapshotIsEmpty())
            sampleFiles_->recordSampleFiles();
    });
    step(label::RecordSamplesAgain, [&] {
        if (snapshotIsEmpty())
            sampleFiles_->recordSampleFiles();
    });
    // The window title is the full product name, while the stored application title is its
    // shortened form.
    step(label::SetTitles, [&] {
        setWindowTitle(QString::fromUtf16(ProductName));
        setWindowIcon(QIcon(u":/icons/glyphtally.ico"_s));
        setApplicationTitle();
    });
    step(label::AddFileListColumn, [&] { fileListModel_->addColumn(u"Text / Word File(s)"_s); });
    // The columns are sized only after the steps above have added them: column 1 of the file list,
    // then columns 1 and 2 of the results list.
    step(label::SizeFileListColumn, [&] { fileListView_->setColumnWidthInTwips(1, 7000); });
    step(label::AddCharacterColumn, [&] { resultsListModel_->addColumn(u"Character"_s); });
    step(label::AddCountColumn, [&] { resultsListModel_->addColumn(u"Count"_s); });
    step(label::SizeCharacterColumn, [&] { resultsView_->setColumnWidthInTwips(1, 3000); });
    step(label::SizeCountColumn, [&] { resultsView_->setColumnWidthInTwips(2, 3000); });
    // Beyond the design: the results list as it was chosen last time.
    resultsListHandlers_->applyRememberedChoices();
}

void MainWindow::applySkin()
{
    const QString skinFolder = joinPath(services_.programFolder, u"x"_s);
    // With no o.cjs file in the x folder, the painting below is skipped and every colour stays as
    // it was.
    if (services_.fileSystem.listFiles(skinFolder, u"o.cjs"_s).isEmpty())
        return;
    // The window, the options frame and both count options take the button colour.
    paintButtonFace(*this);
    paintButtonFace(*optionsFrame_);
    paintButtonFace(*separateCountsOption_);
    paintButtonFace(*oneCountOption_);
    // There is no skin component on this platform: the skin counts as absent from here on.
}

void MainWindow::openHomePageByChance()
{
    // The random value is scaled, truncated and raised by one: 0.065 gives 6 + 1 = 7, the one
    // number that opens the home page, while 0.075 gives 8.
    const int number = static_cast<int>(services_.random() * 100) + 1;
    if (number == 7)
        services_.shell.openUrl(QString::fromUtf16(HomePageAddress));
}

void MainWindow::setApplicationTitle()
{
    applicationTitle_ = shortenedTitle(QString::fromUtf16(ProductName));
}

} // namespace glyphtally
