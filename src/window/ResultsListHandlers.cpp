/*
 * Carries out the results list's extra commands on the ResultsListModel that WindowControls holds,
 * lays the view's columns out again through the ResultsColumns functions and writes each choice to
 * the settings. Most handlers run through whenIdle, so they do nothing while the window is busy
 * and a Failure ends them quietly. Every change of added columns goes through showAddedColumns,
 * which puts the chosen ones in the fixed order and appends InFont while a font is loaded; useFont
 * sets the font before that call so the column follows it.
 */
#include "ResultsListHandlers.h"

#include "ChartData.h"
#include "ChartWindow.h"
#include "FontCoverage.h"
#include "IgnoringFailures.h"
#include "ListViewWidget.h"
#include "Messages.h"
#include "ResultsColumns.h"
#include "ResultsListChoices.h"
#include "ResultsListModel.h"
#include "Services.h"
#include "WindowControls.h"
#include "platform/PathChecks.h"
#include "platform/seams/FileDialogs.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// What touches the rows waits until the window is at rest; a failure ends the handler.
template <typename Act> void whenIdle(const WindowControls& window, Act&& act)
{
    ignoringFailures([&] {
        if (!window.isBusy())
            act();
    });
}

// The first file the open dialog's classic text names: one path, or the folder and names
// separated by NUL characters.
QString firstChosenFile(const QString& classicText)
{
    // "folder", NUL, "a.ttf", NUL, "b.ttf" gives folder joined with a.ttf; text with no NUL is
    // taken whole as the path.
    const QStringList parts = classicText.split(QChar(0));
    return parts.size() > 1 ? joinPath(parts[0], parts[1]) : parts[0];
}

} // namespace

ResultsListHandlers::ResultsListHandlers(WindowControls& window, ListViewWidget& resultsView, Services& services,
                                         QWidget& owner)
    : window_(window), resultsView_(resultsView), services_(services), owner_(owner)
{}

ResultsListHandlers::~ResultsListHandlers() = default;

void ResultsListHandlers::applyRememberedChoices()
{
    // The font is set before the columns so showAddedColumns appends InFont for it; a font that
    // cannot be loaded leaves no coverage. A failure skips the steps after it.
    ignoringFailures([&] {
        countOptions_ = rememberedCountOptions(services_.settings);
        const ResultsListChoices choices = rememberedResultsListChoices(services_.settings);
        ResultsListModel& results = window_.resultsList();
        if (!choices.fontFile.isEmpty())
            results.setFontCoverage(FontCoverage::load(choices.fontFile));
        results.sortRows(choices.order);
        showAddedColumns(choices.addedColumns);
    });
}

void ResultsListHandlers::tickAll()
{
    // setEveryCheck maps each row's tick to its new one; here every row ends ticked whatever it
    // was.
    whenIdle(window_, [&] { window_.resultsList().setEveryCheck([](bool) { return true; }); });
}

void ResultsListHandlers::untickAll()
{
    whenIdle(window_, [&] { window_.resultsList().setEveryCheck([](bool) { return false; }); });
}

void ResultsListHandlers::invertTicks()
{
    whenIdle(window_, [&] { window_.resultsList().setEveryCheck([](bool ticked) { return !ticked; }); });
}

void ResultsListHandlers::tickSelectedRows()
{
    whenIdle(window_, [&] { window_.resultsList().setChecked(resultsView_.selectedItems(), true); });
}

void ResultsListHandlers::tickSelectedOnSpace(int key)
{
    if (key != Qt::Key_Space)
        return;
    whenIdle(window_, [&] {
        ResultsListModel& results = window_.resultsList();
        const std::vector<int> selected = resultsView_.selectedItems();
        // Three selected with one unticked all become ticked; all ticked become unticked.
        const bool anyUnticked = std::ranges::any_of(selected, [&](int number) { return !results.isChecked(number); });
        results.setChecked(selected, anyUnticked);
    });
}

void ResultsListHandlers::sortByHeader(int section)
{
    // Header sections follow the columns of the layout on screen; a section beyond them does
    // nothing, and the File column cannot be sorted by.
    const std::span<const ResultsColumn> columns = window_.resultsList().columnsFor(shownLayout());
    if (section < 0 || section >= static_cast<int>(columns.size()))
        return;
    const ResultsColumn column = columns[static_cast<std::size_t>(section)];
    if (column == ResultsColumn::File)
        return;
    const ResultsOrder& now = window_.resultsList().order();
    // The first click on a column sorts it rising; clicks on the same column then alternate:
    // false, true, false.
    sortRows(ResultsOrder{column, now.column == column && !now.reversed});
}

void ResultsListHandlers::sortRows(const ResultsOrder& order)
{
    // Sorted and marked before it is remembered, so a store that cannot be written still leaves
    // the new order on screen.
    whenIdle(window_, [&] {
        window_.resultsList().sortRows(order);
        showResultsOrder(window_.resultsList(), resultsView_, shownLayout());
        rememberOrder(services_.settings, order);
    });
}

void ResultsListHandlers::showAddedColumn(ResultsColumn column, bool shown)
{
    whenIdle(window_, [&] {
        std::vector<ResultsColumn> chosen = window_.resultsList().addedColumns();
        // Erased first so the column never appears twice; its place does not matter, since
        // showAddedColumns reorders.
        std::erase(chosen, column);
        if (shown)
            chosen.push_back(column);
        showAddedColumns(chosen);
        rememberAddedColumns(services_.settings, chosen);
    });
}

void ResultsListHandlers::showAddedColumns(const std::vector<ResultsColumn>& chosen)
{
    ResultsListModel& results = window_.resultsList();
    std::vector<ResultsColumn> columns;
    // Chosen Share and Name come out as Name, Share; InFont is left out of the chosen ones and
    // appended only while a font is loaded.
    for (const ResultsColumn column : addableColumns()) {
        if (std::ranges::find(chosen, column) != chosen.end())
            columns.push_back(column);
    }
    if (results.fontCoverage())
        columns.push_back(ResultsColumn::InFont);
    results.setAddedColumns(std::move(columns));
    layOutResultsColumns(results, resultsView_, shownLayout());
}

void ResultsListHandlers::checkAgainstFont()
{
    whenIdle(window_, [&] {
        // The filter's parts are separated by "|": captions and patterns taking turns.
        const QString chosen = services_.fileDialogs.showOpen(
            {{}, u"Check Against Font"_s, u"Fonts (*.ttf;*.otf;*.ttc)|*.ttf;*.otf;*.ttc|All Files (*.*)|*.*|"_s});
        if (chosen.isEmpty())
            return;
        const QString path = firstChosenFile(chosen);
        std::shared_ptr<const FontCoverage> font = FontCoverage::load(path);
        // A file that cannot be read as a font is told about and changes nothing, neither the list
        // nor the settings.
        if (!font) {
            tell(services_.messages, window_.applicationTitle(), path + u" is not a font file that can be read."_s);
            return;
        }
        useFont(std::move(font));
        rememberFontFile(services_.settings, path);
    });
}

void ResultsListHandlers::stopCheckingFont()
{
    whenIdle(window_, [&] {
        useFont(nullptr);
        rememberFontFile(services_.settings, {});
    });
}

void ResultsListHandlers::useFont(std::shared_ptr<const FontCoverage> font)
{
    window_.resultsList().setFontCoverage(std::move(font));
    std::vector<ResultsColumn> chosen = window_.resultsList().addedColumns();
    // InFont is dropped from the chosen ones so that showAddedColumns decides it by the font just
    // set.
    std::erase(chosen, ResultsColumn::InFont);
    showAddedColumns(chosen);
}

void ResultsListHandlers::chooseCountOptions(const WindowCountOptions& options)
{
    // Kept before writing, so the choice holds for this run even when the settings cannot be
    // written.
    countOptions_ = options;
    ignoringFailures([&] { rememberCountOptions(services_.settings, options); });
}

void ResultsListHandlers::showChart()
{
    whenIdle(window_, [&] {
        // Created once and reused; chart_ is a QPointer, so a chart window that has been destroyed
        // is made anew. Its tables are taken again at each show.
        if (!chart_)
            chart_ = new ChartWindow(services_, window_.applicationTitle(), &owner_);
        chart_->showTables(chartTables(window_.resultsList()));
        chart_->show();
        chart_->raise();
        chart_->activateWindow();
    });
}

CountMode ResultsListHandlers::shownLayout() const
{
    // With no count mode yet, the columns are laid out as for one count over all files.
    return window_.countMode().value_or(CountMode::OneCountForAllFiles);
}

} // namespace glyphtally
