/*
 * Shows a ListViewModel as a flat report list in a tree view, converting between view rows from 0
 * and item numbers from 1. Column widths are kept in twips in widthsInTwips_. The model's column
 * insert and remove signals keep that vector in step with the header, and widths are applied as
 * pixels at 15 twips each. Mouse, key and drag events go out as signals, mostly next to the tree
 * view's own handling. Before selecting an item, scrolling to it or Select All, the widget makes
 * the model report every held row, since unshown rows have no index.
 */
#include "ListViewWidget.h"

#include "window/ListViewModel.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace glyphtally {

ListViewWidget::ListViewWidget(ListViewModel& model, QWidget* parent) : QTreeView(parent), model_(model)
{
    setModel(&model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // Mouse tracking on the viewport delivers moves with no button held, so mouseMoved also
    // reports plain hovering.
    viewport()->setMouseTracking(true);
    connect(&model_, &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex&, int first, int last) {
        // New columns start 1440 twips wide, which is 96 pixels, and their entries go in at the
        // same position as the sections so the numbers keep lining up.
        widthsInTwips_.insert(widthsInTwips_.begin() + first, static_cast<std::size_t>(last - first + 1),
                              DefaultColumnTwips);
        for (int section = first; section <= last; ++section)
            header()->resizeSection(section, DefaultColumnTwips / TwipsPerPixel);
    });
    connect(&model_, &QAbstractItemModel::columnsRemoved, this, [this](const QModelIndex&, int first, int last) {
        widthsInTwips_.erase(widthsInTwips_.begin() + first, widthsInTwips_.begin() + last + 1);
    });
}

void ListViewWidget::setColumnWidthInTwips(int number, int twips)
{
    // at() throws std::out_of_range for a number outside 1 to count. Integer division drops the
    // remainder: 1000 twips sets 66 pixels while 1000 is kept.
    widthsInTwips_.at(static_cast<std::size_t>(number - 1)) = twips;
    header()->resizeSection(number - 1, twips / TwipsPerPixel);
}

int ListViewWidget::columnWidthInTwips(int number) const
{
    return widthsInTwips_.at(static_cast<std::size_t>(number - 1));
}

std::optional<int> ListViewWidget::itemAt(QPoint viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid())
        return std::nullopt;
    return index.row() + 1;
}

std::optional<int> ListViewWidget::selectedItem() const
{
    const QModelIndex current = selectionModel()->currentIndex();
    // A current row that is not selected reports no item.
    if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), {}))
        return std::nullopt;
    return current.row() + 1;
}

std::vector<int> ListViewWidget::selectedItems() const
{
    // Range by range: Ctrl+A on a million rows is one range, not a million indexes.
    std::vector<int> numbers;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        // Ranges from several columns or overlapping selections repeat rows; the sort and unique
        // below remove the repeats.
        for (int row = range.top(); row <= range.bottom(); ++row)
            numbers.push_back(row + 1);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void ListViewWidget::selectItem(int number)
{
    // An unshown item would get an invalid index, so pending rows are reported first.
    model_.showAddedRows();
    const QModelIndex index = model_.index(number - 1, 0);
    // The whole row replaces any earlier selection and becomes current.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListViewWidget::ensureItemVisible(int number)
{
    model_.showAddedRows();
    scrollTo(model_.index(number - 1, 0), QAbstractItemView::EnsureVisible);
}

void ListViewWidget::mousePressEvent(QMouseEvent* event)
{
    // mousePressed is emitted before the tree view handles the press and itemClicked after it, so
    // a click handler sees the selection the press left.
    emit mousePressed(event->position().toPoint());
    QTreeView::mousePressEvent(event);
    // Only a press on a row reports a click; empty space below the rows reports none.
    if (const auto number = itemAt(event->position().toPoint()))
        emit itemClicked(*number);
}

void ListViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The list's own rubber-band and drag-select would fight the handlers' exchanges.
    emit mouseMoved(event->position().toPoint());
}

void ListViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    emit mouseReleased(event->position().toPoint());
}

void ListViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    // Emitted for any double click, also on empty space; handlers read the selection themselves.
    emit doubleClicked();
}

void ListViewWidget::keyPressEvent(QKeyEvent* event)
{
    // Every key is reported, reserved or not, before the list acts on it.
    emit keyPressed(event->key());
    if (std::find(reservedKeys_.begin(), reservedKeys_.end(), event->key()) != reservedKeys_.end()) {
        // Accepted here so neither the tree view nor a parent widget acts on a reserved key.
        event->accept();
        return;
    }
    // Every item, also those a long list has not yet shown.
    if (event->matches(QKeySequence::SelectAll))
        model_.showAddedRows();
    QTreeView::keyPressEvent(event);
}

void ListViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // QDragEnterEvent derives from QDragMoveEvent, so enter and move go through one signal, and
    // the handler's answer decides whether a drop is allowed.
    emit dragMoved(event);
}

void ListViewWidget::dragMoveEvent(QDragMoveEvent* event)
{
    emit dragMoved(event);
}

void ListViewWidget::dropEvent(QDropEvent* event)
{
    // Drops go only to the handlers, without the tree view's own handling.
    emit dropped(event);
}

// The style marks the focus only on a current row, and only once a key has moved it, so an
// empty list, or one not yet entered, would show none: the list draws its own dotted mark,
// around the current row or else around the whole list.
void ListViewWidget::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // The mark is drawn only while the list has focus.
    if (!hasFocus())
        return;
    // Inset so the dotted line stays inside the viewport's edges.
    QRect mark = viewport()->rect().adjusted(1, 1, -2, -2);
    if (const QModelIndex current = currentIndex(); current.isValid()) {
        const QRect row = visualRect(current);
        // Spans the viewport's full width, not just the cell, to match full-row selection.
        mark = QRect(0, row.top(), viewport()->width() - 1, row.height() - 1);
    }
    // Painted after the tree view so the mark lies on top.
    QPainter painter(viewport());
    QPen pen(palette().color(QPalette::WindowText));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(mark);
}

void ListViewWidget::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    // Repainting on focus in and out draws or clears the dotted mark.
    viewport()->update();
}

void ListViewWidget::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    // Repaints so the mark disappears now that focus has gone.
    viewport()->update();
}

} // namespace glyphtally
