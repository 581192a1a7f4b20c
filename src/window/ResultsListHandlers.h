#pragma once

#include "output/ResultCells.h"
#include "window/WindowCountOptions.h"

#include <QPointer>

#include <memory>
#include <vector>

class QWidget;

namespace glyphtally {

class ChartWindow;
class FontCoverage;
class ListViewWidget;
class WindowControls;
struct ResultsOrder;
struct Services;

// The results list's handlers beyond the design's: ticking many rows at once, the order of
// the rows, the columns added to the designed ones, the font the rows are checked against,
// the counting options of the next run and the chart. They are reached from the list's keys,
// its header and its context menu; what they choose is kept in the settings. While the window
// is busy the ones that touch the rows do nothing, like the list's other handlers.
class ResultsListHandlers
{
public:
    ResultsListHandlers(WindowControls& window, ListViewWidget& resultsView, Services& services, QWidget& owner);
    ~ResultsListHandlers();
    ResultsListHandlers(const ResultsListHandlers&) = delete;
    ResultsListHandlers& operator=(const ResultsListHandlers&) = delete;

    // Start-up: the list as it was chosen last time.
    void applyRememberedChoices();

    void tickAll();          // "Tick All"
    void untickAll();        // "Untick All"
    void tickSelectedRows(); // "Tick Selected Rows"
    void invertTicks();      // "Invert Ticks"
    // Space (a Qt::Key) sets the tick of every selected row: ticked when any of them was
    // unticked, else unticked.
    void tickSelectedOnSpace(int key);

    // A click on a column's header sorts by it, a second click reverses; the files of
    // separate counts keep their order.
    void sortByHeader(int section);
    void sortRows(const ResultsOrder& order); // "Sort by count (as counted)", "Sort by character"

    void showAddedColumn(ResultsColumn column, bool shown); // "Columns" ▸ "Code Point"...
    void checkAgainstFont();                                // "Check against font…"
    void stopCheckingFont();                                // "Stop Checking Against Font"

    // The options of the next count: "Unit", "Normalization", "Fold Case". Kept here as well
    // as in the settings, so that a store that cannot be written still counts as chosen.
    const WindowCountOptions& countOptions() const { return countOptions_; }
    void chooseCountOptions(const WindowCountOptions& options);

    void showChart(); // "Show Chart…"

private:
    // The columns shown after the designed ones: those chosen, in a fixed order, then the
    // font's.
    void showAddedColumns(const std::vector<ResultsColumn>& chosen);
    void useFont(std::shared_ptr<const FontCoverage> font);
    CountMode shownLayout() const;

    WindowControls& window_;
    ListViewWidget& resultsView_;
    Services& services_;
    QWidget& owner_;
    WindowCountOptions countOptions_;
    QPointer<ChartWindow> chart_;
};

} // namespace glyphtally
