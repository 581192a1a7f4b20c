/*
 * Builds the results list's context menu one section after another, each section adding its
 * entries, wiring them to ResultsListHandlers and registering a refresher through onRefresh. popUp
 * runs every refresher before the menu opens, so checks, tool tips and enabled states follow the
 * window's busy state, the model's order, columns and font, and the handlers' count options.
 * Entries carry no other identity than their text, and entry finds them by that text, searching
 * submenus as well.
 */
#include "ResultsContextMenu.h"

#include "FontCoverage.h"
#include "ResultsListChoices.h"
#include "ResultsListHandlers.h"
#include "ResultsListModel.h"
#include "WindowControls.h"

#include <QActionGroup>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// Adds a checkable entry to menu; when a group is given it joins it, so the group decides which of
// its entries stays checked.
QAction* checkable(QMenu& menu, const QString& text, QActionGroup* group = nullptr)
{
    QAction* action = menu.addAction(text);
    action->setCheckable(true);
    if (group)
        group->addAction(action);
    return action;
}

// Depth-first by exact text: a menu's entries are tried in order and a submenu is searched at its
// own entry's place, so with two entries of the same text the earlier one wins; nullptr when
// nothing matches.
QAction* findEntry(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
        if (const QMenu* submenu = action->menu()) {
            if (QAction* found = findEntry(*submenu, text))
                return found;
        }
    }
    return nullptr;
}

// The Normalization submenu's entries, in the order they stand, each form with its caption.
constexpr std::array<std::pair<Normalization, const char16_t*>, 5> NormalizationEntries{{
    {Normalization::None, u"None"},
    {Normalization::Nfc, u"NFC"},
    {Normalization::Nfd, u"NFD"},
    {Normalization::Nfkc, u"NFKC"},
    {Normalization::Nfkd, u"NFKD"},
}};

} // namespace

// The sections are added, and so their refreshers run, in this order, with a separator between
// each two.
ResultsContextMenu::ResultsContextMenu(WindowControls& window, ResultsListHandlers& handlers, QWidget* parent)
    : QMenu(parent), window_(window), handlers_(handlers)
{
    setObjectName(u"ResultsContextMenu"_s);
    setToolTipsVisible(true);
    addTickingEntries();
    addSeparator();
    addOrderEntries();
    addSeparator();
    addColumnEntries();
    addSeparator();
    addCountOptionEntries();
    addSeparator();
    addChartEntry();
}

// Refreshing first means the menu never opens with the marks of an earlier state.
void ResultsContextMenu::popUp(QPoint globalPosition)
{
    refresh();
    popup(globalPosition);
}

void ResultsContextMenu::refresh()
{
    for (const std::function<void()>& refresher : refreshers_)
        refresher();
}

QAction* ResultsContextMenu::entry(const QString& text) const
{
    return findEntry(*this, text);
}

void ResultsContextMenu::addTickingEntries()
{
    // Kept together so the one refresher can disable all four while the window is busy.
    const std::array entries{
        addAction(u"Tick All"_s, [this] { handlers_.tickAll(); }),
        addAction(u"Untick All"_s, [this] { handlers_.untickAll(); }),
        addAction(u"Tick Selected Rows"_s, [this] { handlers_.tickSelectedRows(); }),
        addAction(u"Invert Ticks"_s, [this] { handlers_.invertTicks(); }),
    };
    onRefresh([this, entries] {
        for (QAction* action : entries)
            action->setEnabled(!window_.isBusy());
    });
}

void ResultsContextMenu::addOrderEntries()
{
    auto* group = new QActionGroup(this);
    // Neither is marked while a header's click has sorted the rows by another column.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // "As counted" sorts with an empty ResultsOrder; "by character" with the Character column, not
    // reversed.
    QAction* asCounted = checkable(*this, u"Sort by count (as counted)"_s, group);
    connect(asCounted, &QAction::triggered, this, [this] { handlers_.sortRows({}); });
    QAction* byCharacter = checkable(*this, u"Sort by character"_s, group);
    connect(byCharacter, &QAction::triggered, this, [this] { handlers_.sortRows({ResultsColumn::Character, false}); });
    // The checks come from the model's current order: an order chosen from a header, say Count
    // reversed, matches neither entry and leaves both unchecked.
    onRefresh([this, asCounted, byCharacter] {
        const ResultsOrder& order = window_.resultsList().order();
        asCounted->setChecked(!order.column);
        byCharacter->setChecked(order == ResultsOrder{ResultsColumn::Character, false});
        asCounted->setEnabled(!window_.isBusy());
        byCharacter->setEnabled(!window_.isBusy());
    });
}

void ResultsContextMenu::addColumnEntries()
{
    QMenu* columns = addMenu(u"Columns"_s);
    // Each column's entry is kept with its column so the refresher can check it against the
    // model's added columns.
    std::vector<std::pair<ResultsColumn, QAction*>> shown;
    // These entries join no group: any number of columns can be added at once.
    for (const ResultsColumn column : addableColumns()) {
        QAction* action = checkable(*columns, columnCaption(column));
        connect(action, &QAction::triggered, this,
                [this, column](bool checked) { handlers_.showAddedColumn(column, checked); });
        shown.emplace_back(column, action);
    }
    QAction* checkFont = addAction(u"Check against font…"_s, [this] { handlers_.checkAgainstFont(); });
    QAction* stopFont = addAction(u"Stop Checking Against Font"_s, [this] { handlers_.stopCheckingFont(); });
    onRefresh([this, columns, shown, checkFont, stopFont] {
        const ResultsListModel& results = window_.resultsList();
        for (const auto& [column, action] : shown) {
            action->setChecked(std::ranges::find(results.addedColumns(), column) != results.addedColumns().end());
            action->setEnabled(!window_.isBusy());
        }
        const FontCoverage* font = results.fontCoverage();
        // Names the family and path of the font now checked against; an empty tool tip when there
        // is none.
        checkFont->setToolTip(font ? u"Checked against "_s + font->familyName() + u" ("_s + font->path() + u')'
                                   : QString());
        columns->setEnabled(!window_.isBusy());
        checkFont->setEnabled(!window_.isBusy());
        // Stopping is offered only while a font is loaded and the window is at rest.
        stopFont->setEnabled(!window_.isBusy() && font);
    });
}

void ResultsContextMenu::addCountOptionEntries()
{
    // The count options change no results already shown, so each entry tells when it takes effect.
    const QString nextCount = u"Applies from the next count on"_s;
    QMenu* unit = addMenu(u"Unit"_s);
    unit->setToolTipsVisible(true);
    auto* units = new QActionGroup(this);
    QAction* characters = checkable(*unit, u"Characters"_s, units);
    QAction* graphemes = checkable(*unit, u"Graphemes"_s, units);
    // Both entries read the Graphemes check: the exclusive group has already moved the check when
    // triggered fires, so triggering Characters finds Graphemes unchecked and picks Characters.
    for (QAction* action : {characters, graphemes}) {
        action->setToolTip(nextCount);
        connect(action, &QAction::triggered, this, [this, graphemes] {
            // Only the one field changes; the handlers' other options are handed back as they
            // were.
            WindowCountOptions options = handlers_.countOptions();
            options.unit = graphemes->isChecked() ? CountUnit::Graphemes : CountUnit::Characters;
            handlers_.chooseCountOptions(options);
        });
    }

    QMenu* normalization = addMenu(u"Normalization"_s);
    normalization->setToolTipsVisible(true);
    auto* forms = new QActionGroup(this);
    // Each form is kept with its entry for the refresher.
    std::vector<std::pair<Normalization, QAction*>> formEntries;
    for (const auto& [form, text] : NormalizationEntries) {
        QAction* action = checkable(*normalization, QString::fromUtf16(text), forms);
        action->setToolTip(nextCount);
        connect(action, &QAction::triggered, this, [this, form] {
            WindowCountOptions options = handlers_.countOptions();
            options.normalization = form;
            handlers_.chooseCountOptions(options);
        });
        formEntries.emplace_back(form, action);
    }

    // Outside any group, so its own checked state is the new value.
    QAction* foldCase = checkable(*this, u"Fold Case"_s);
    foldCase->setToolTip(nextCount);
    connect(foldCase, &QAction::triggered, this, [this](bool checked) {
        WindowCountOptions options = handlers_.countOptions();
        options.foldCase = checked;
        handlers_.chooseCountOptions(options);
    });

    // This refresher only sets checks; unlike the other sections it leaves these entries enabled
    // while the window is busy.
    onRefresh([this, characters, graphemes, formEntries, foldCase] {
        const WindowCountOptions& options = handlers_.countOptions();
        characters->setChecked(options.unit == CountUnit::Characters);
        graphemes->setChecked(options.unit == CountUnit::Graphemes);
        for (const auto& [form, action] : formEntries)
            action->setChecked(options.normalization == form);
        foldCase->setChecked(options.foldCase);
    });
}

void ResultsContextMenu::addChartEntry()
{
    // Disabled while the window is busy, like the entries that touch the rows.
    QAction* chart = addAction(u"Show Chart…"_s, [this] { handlers_.showChart(); });
    onRefresh([this, chart] { chart->setEnabled(!window_.isBusy()); });
}

} // namespace glyphtally
