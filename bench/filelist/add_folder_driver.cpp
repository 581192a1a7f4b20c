// Times "Add All File(s) In Folder" on a large tree through the real window and the real
// file system, and measures how long the window goes without handling its events: the
// longest gap between two yields to the event loop (or from the click to the first, or
// from the last to the end of the click).
//
//     add_folder_driver FOLDER [EXTENSION]

#include "app/Form1.h"
#include "fakes/TestServices.h"

#include <QApplication>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace glyphtally;
using Clock = std::chrono::steady_clock;

namespace {

double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

} // namespace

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
    Form1 form(ts.services());
    form.Form_Load();
    form.show();
    QApplication::processEvents();

    Clock::time_point last = Clock::now();
    Clock::duration longestGap{};
    Clock::duration handlingEvents{};
    // A yield does what the real one does, so repainting the growing list is paid for.
    ts.eventLoop.onYield = [&](int) {
        const Clock::time_point now = Clock::now();
        longestGap = std::max(longestGap, now - last);
        QApplication::processEvents();
        last = Clock::now();
        handlingEvents += last - now;
    };

    ts.inputBox.queueAnswer(extension);
    ts.folderBrowser.queueFolder(folder);
    const Clock::time_point start = Clock::now();
    last = start;
    form.PushButton5_Click();
    const Clock::time_point end = Clock::now();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    QTextStream out(stdout);
    out << "entries added: " << form.fileList().itemCount() << '\n'
        << "total: " << milliseconds(end - start) << " ms\n"
        << "yields: " << ts.eventLoop.yields << '\n'
        << "time spent handling events in the yields: " << milliseconds(handlingEvents) << " ms\n"
        << "longest gap between yields, from the click to the last yield: " << milliseconds(longestGap) << " ms\n"
        << "from the last yield to the end of the click: " << milliseconds(end - last) << " ms\n"
        << "peak memory: " << usage.ru_maxrss / 1024 << " MiB\n"
        << "messages shown: " << ts.messages.shown().size() << '\n';
    return 0;
}
