// Times a count run through the real window (offscreen) over the files of a folder tree,
// reading them with the real readers on every core (or --jobs N), and measures how long the
// window goes without handling its events while the run goes on (see InterfaceGaps).
//
//     count_run_driver [--jobs N] FOLDER text|word [separate]

#include "common/InterfaceGaps.h"
#include "documents/NativeDocumentReader.h"
#include "fakes/TestServices.h"
#include "platform/CodePageSettings.h"
#include "window/FileListModel.h"
#include "window/MainWindow.h"
#include "window/ResultsListModel.h"

#include <QApplication>
#include <QDirIterator>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <QThread>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// Counts the times a widget is painted.
class PaintCounter final : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

QStringList filesOfTree(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    int jobs = QThread::idealThreadCount();
    if (arguments.size() >= 2 && arguments.front() == u"--jobs"_s) {
        jobs = arguments[1].toInt();
        arguments = arguments.mid(2);
    }
    if (arguments.size() < 2 || jobs < 1) {
        QTextStream(stderr) << "usage: count_run_driver [--jobs N] FOLDER text|word [separate]\n";
        return 2;
    }
    const QString folder = arguments[0];
    const bool word = arguments[1] == u"word"_s;
    const bool separate = arguments.size() > 2 && arguments[2] == u"separate"_s;

    TestServices ts;
    ts.makeDocumentReader = [&ts] { return std::make_unique<NativeDocumentReader>(configuredCodePage(ts.settings)); };
    // As the program runs: on every core asked for, never pausing for a test.
    Services services = ts.services();
    services.countJobs = jobs;
    services.countRunPause = {};
    MainWindow form(services);
    form.startUp();
    form.show();
    form.findChild<QRadioButton*>(separate ? u"Option1"_s : u"Option2"_s)->setChecked(true);
    form.fileList().addItems(filesOfTree(folder));
    PaintCounter progressPaints;
    form.findChild<QProgressBar*>(u"ProgressBar1"_s)->installEventFilter(&progressPaints);
    QApplication::processEvents();

    InterfaceGaps gaps;
    const int paintsBefore = progressPaints.paints;
    gaps.time([&] { form.findChild<QPushButton*>(word ? u"PushButton7"_s : u"PushButton4"_s)->click(); },
              [&] { return !form.isCounting(); });
    const int progressPaintsInRun = progressPaints.paints - paintsBefore;

    QTextStream out(stdout);
    out << "run: " << (word ? "word" : "text") << (separate ? ", separate counts" : ", one count") << ", " << jobs
        << (jobs == 1 ? " thread" : " threads") << '\n'
        << "files: " << form.fileList().itemCount() << '\n'
        << "result rows: " << form.resultsList().itemCount() << '\n'
        << "total: " << gaps.total() << " ms\n"
        << "progress bar paints: " << progressPaintsInRun << '\n'
        << "longest the window stood still: " << gaps.longestGap() << " ms (" << gaps.beats()
        << " times its events were handled)\n"
        << "peak memory: " << InterfaceGaps::peakMemoryMiB() << " MiB\n"
        << "messages shown: " << ts.messages.shown().join(u" | "_s) << '\n';
    return 0;
}
