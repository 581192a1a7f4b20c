// Times what a person does with a long results list in the real window (offscreen): ticking
// every row from the context menu and from the keyboard, sorting by a header and back, and
// opening the chart, each until the window has drawn the result.
//
//     results_list_driver TABLES ROWS_PER_TABLE

#include "fakes/TestServices.h"
#include "window/ChartWindow.h"
#include "window/ListViewWidget.h"
#include "window/MainWindow.h"
#include "window/ResultsContextMenu.h"
#include "window/ResultsListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QRadioButton>
#include <QTest>
#include <QTextStream>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// Milliseconds from the action to the window at rest with the result drawn.
double timed(const std::function<void()>& action)
{
    QElapsedTimer clock;
    clock.start();
    action();
    QApplication::processEvents();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: results_list_driver TABLES ROWS_PER_TABLE\n";
        return 2;
    }
    const int tables = arguments[0].toInt();
    const int rowsPerTable = arguments[1].toInt();

    TestServices ts;
    MainWindow form(ts.services());
    form.startUp();
    if (tables > 1)
        form.findChild<QRadioButton*>(u"Option1"_s)->setChecked(true);
    form.show();
    ResultsListModel& results = form.resultsList();
    auto* view = form.findChild<ListViewWidget*>(u"ListView2"_s);
    // Tables as a count leaves them: falling counts, characters from all over the planes
    // beyond the first, each once in a table.
    const double filled = timed([&] {
        for (int t = 0; t < tables; ++t) {
            FrequencyTable table;
            for (int k = 0; k < rowsPerTable; ++k)
                table.entries.push_back({static_cast<char32_t>(0x10000 + (k * 7919 + t) % 0x100000), rowsPerTable - k});
            results.appendTable(table, tables > 1 ? u"/corpus/file%1.txt"_s.arg(t) : QString(),
                                form.countMode().value());
        }
        results.showAddedRows();
    });
    const auto menu = [&](const QString& entry) { form.resultsContextMenu().entry(entry)->trigger(); };
    const auto header = [&](int section) { emit view->header()->sectionClicked(section); };
    const int characters = tables > 1 ? 1 : 0;

    QTextStream out(stdout);
    out << "rows: " << results.itemCount() << " in " << tables << (tables > 1 ? " tables\n" : " table\n")
        << "rows added and shown: " << filled << " ms\n"
        << "Tick All: " << timed([&] { menu(u"Tick All"_s); }) << " ms\n"
        << "Invert Ticks: " << timed([&] { menu(u"Invert Ticks"_s); }) << " ms\n"
        << "Ctrl+A: " << timed([&] { QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier); }) << " ms\n"
        << "Space on every row: " << timed([&] { QTest::keyClick(view, Qt::Key_Space); }) << " ms\n"
        << "sorted by character: " << timed([&] { header(characters); }) << " ms\n"
        << "reversed: " << timed([&] { header(characters); }) << " ms\n"
        << "sorted by count, ties as counted: " << timed([&] { header(characters + 1); }) << " ms\n"
        << "Sort by count (as counted): " << timed([&] { menu(u"Sort by count (as counted)"_s); }) << " ms\n"
        << "Name column added: " << timed([&] { menu(u"Name"_s); }) << " ms\n"
        << "sorted by name: " << timed([&] { header(characters + 2); }) << " ms\n"
        << "Show Chart…: " << timed([&] { menu(u"Show Chart…"_s); }) << " ms\n";
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out << "peak memory: " << usage.ru_maxrss / 1024 << " MiB\n";
    return 0;
}
