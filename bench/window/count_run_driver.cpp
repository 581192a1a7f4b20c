// Times a count run through the real window (offscreen) over the files of a folder tree,
// reading them with the real readers, and measures how long the window goes without
// handling its events: the longest gap between two yields to the event loop (or from the
// click to the first, or from the last to the end of the click).
//
//     count_run_driver FOLDER text|word [separate]

#include "common/YieldGaps.h"
#include "documents/NativeDocumentReader.h"
#include "fakes/TestServices.h"
#include "platform/CodePageSettings.h"
#include "window/FileListModel.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDirIterator>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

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
    if (argc < 3) {
        QTextStream(stderr) << "usage: count_run_driver FOLDER text|word [separate]\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool word = qstrcmp(argv[2], "word") == 0;
    const bool separate = argc > 3 && qstrcmp(argv[3], "separate") == 0;

    TestServices ts;
    ts.makeDocumentReader = [&ts] { return std::make_unique<NativeDocumentReader>(configuredCodePage(ts.settings)); };
    MainWindow form(ts.services());
    form.startUp();
    form.show();
    form.findChild<QRadioButton*>(separate ? u"Option1"_s : u"Option2"_s)->setChecked(true);
    form.fileList().addItems(filesOfTree(folder));
    PaintCounter progressPaints;
    form.findChild<QProgressBar*>(u"ProgressBar1"_s)->installEventFilter(&progressPaints);
    QApplication::processEvents();

    YieldGaps gaps(ts.eventLoop);
    const int paintsBefore = progressPaints.paints;
    gaps.time([&] {
        if (word)
            form.findChild<QPushButton*>(u"PushButton7"_s)->click();
        else
            form.findChild<QPushButton*>(u"PushButton4"_s)->click();
    });
    const int progressPaintsInRun = progressPaints.paints - paintsBefore;
    // What a person sees at the end: the bar back at rest.
    QApplication::processEvents();

    QTextStream out(stdout);
    out << "run: " << (word ? "word" : "text") << (separate ? ", separate counts" : ", one count") << '\n'
        << "files: " << form.fileList().itemCount() << '\n'
        << "result rows: " << form.resultsList().itemCount() << '\n'
        << "total: " << gaps.total() << " ms\n"
        << "yields: " << ts.eventLoop.yields << '\n'
        << "time spent handling events in the yields: " << gaps.handlingEvents() << " ms\n"
        << "longest time handling events in one yield (laying out the rows): " << gaps.longestHandling() << " ms\n"
        << "progress bar paints: " << progressPaintsInRun << '\n'
        << "longest gap between yields, from the click to the last yield: " << gaps.longestGap() << " ms\n"
        << "from the last yield to the end of the click: " << gaps.afterLastYield() << " ms\n"
        << "peak memory: " << YieldGaps::peakMemoryMiB() << " MiB\n"
        << "messages shown: " << ts.messages.shown().join(u" | "_s) << '\n';
    return 0;
}
