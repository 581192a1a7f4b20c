// Times the workbook export of a full results list (one row per UTF-16 code unit, all checked)
// through the real window and workbook writer, with a stand-in spreadsheet program, and
// measures the longest stretch in which the window could not repaint.

#include "fakes/TestServices.h"
#include "window/MainWindow.h"
#include "window/ResultsListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

constexpr int CodeUnits = 65536;
// Every code unit but the space, which is never a row.
constexpr int Rows = CodeUnits - 1;

// All of them, ticked.
void fillWithFullResults(ResultsListModel& results)
{
    FrequencyTable table;
    table.entries.reserve(CodeUnits);
    for (int code = 0; code < CodeUnits; ++code)
        table.entries.push_back({static_cast<char32_t>(code), CodeUnits - code});
    results.appendTable(table, {}, CountMode::OneCountForAllFiles);
    for (int number = 1; number <= results.itemCount(); ++number)
        results.setChecked(number, true);
}

void ExportFullResultsToWorkbook(benchmark::State& state)
{
    double longestGapMs = 0;
    double yields = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        fillWithFullResults(form.resultsList());
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        ts.eventLoop.onYield = [&](int) {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
            QCoreApplication::processEvents();
        };
        state.ResumeTiming();

        clock.start();
        form.findChild<QPushButton*>(u"PushButton3"_s)->click();
        longest = std::max(longest, clock.nsecsElapsed() - last);

        state.PauseTiming();
        if (ts.spreadsheet.opened.size() != 1)
            state.SkipWithError("no workbook was shown");
        for (const QString& path : ts.spreadsheet.opened)
            QFile::remove(path);
        longestGapMs = std::max(longestGapMs, static_cast<double>(longest) / 1e6);
        yields = ts.eventLoop.yields;
        state.ResumeTiming();
    }
    state.counters["rows"] = Rows;
    state.counters["yields"] = yields;
    state.counters["longest_gap_ms"] = longestGapMs;
}
BENCHMARK(ExportFullResultsToWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
