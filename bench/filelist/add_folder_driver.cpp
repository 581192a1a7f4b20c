// Times "Add All File(s) In Folder" on a large tree through the real window and the real
// file system, and measures how long the window goes without handling its events: the
// longest gap between two yields to the event loop (or from the click to the first, or
// from the last to the end of the click).
//
//     add_folder_driver FOLDER [EXTENSION]

#include "common/YieldGaps.h"
#include "fakes/TestServices.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace glyphtally;
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: add_folder_driver FOLDER [EXTENSION]\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString extension = argc > 2 ? QString::fromLocal8Bit(argv[2]) : u"txt"_s;

    TestServices ts;
    MainWindow form(ts.services());
    form.startUp();
    form.show();
    QApplication::processEvents();

    YieldGaps gaps(ts.eventLoop);
    ts.inputBox.queueAnswer(extension);
    ts.folderBrowser.queueFolder(folder);
    gaps.time([&] { form.findChild<QPushButton*>(u"PushButton5"_s)->click(); });

    QTextStream out(stdout);
    out << "entries added: " << form.fileList().itemCount() << '\n'
        << "total: " << gaps.total() << " ms\n"
        << "yields: " << ts.eventLoop.yields << '\n'
        << "time spent handling events in the yields: " << gaps.handlingEvents() << " ms\n"
        << "longest gap between yields, from the click to the last yield: " << gaps.longestGap() << " ms\n"
        << "from the last yield to the end of the click: " << gaps.afterLastYield() << " ms\n"
        << "peak memory: " << YieldGaps::peakMemoryMiB() << " MiB\n"
        << "messages shown: " << ts.messages.shown().size() << '\n';
    return 0;
}
