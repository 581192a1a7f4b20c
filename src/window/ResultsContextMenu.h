#pragma once

#include <QMenu>

#include <functional>
#include <vector>

namespace glyphtally {

class ResultsListHandlers;
class WindowControls;

// The results list's context menu. Each concern adds its section of entries (ticking, the
// order, the columns and the font, the counting options, the chart), so that one can grow
// without touching the others; before the menu shows, every section marks its entries as
// things stand now.
class ResultsContextMenu final : public QMenu
{
    Q_OBJECT

public:
    ResultsContextMenu(WindowControls& window, ResultsListHandlers& handlers, QWidget* parent);

    // Marks the entries as things stand and shows the menu at a point of the screen.
    void popUp(QPoint globalPosition);
    // Marks the entries as things stand, without showing the menu.
    void refresh();

    // The entry with this text, in the menu or a submenu; none if there is no such entry.
    QAction* entry(const QString& text) const;

private:
    // What marks a section's entries before the menu shows.
    void onRefresh(const std::function<void()>& refresh) { refreshers_.push_back(refresh); }
    void addTickingEntries();
    void addOrderEntries();
    void addColumnEntries();
    void addCountOptionEntries();
    void addChartEntry();

    WindowControls& window_;
    ResultsListHandlers& handlers_;
    std::vector<std::function<void()>> refreshers_;
};

} // namespace glyphtally
