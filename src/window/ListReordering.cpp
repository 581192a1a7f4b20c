#include "ListReordering.h"

#include "DragPointer.h"
#include "window/FileListModel.h"
#include "window/IgnoringFailures.h"
#include "window/ListViewWidget.h"
#include "window/WindowControls.h"

namespace glyphtally {

ListReordering::ListReordering(WindowControls& window, ListViewWidget& list, FileSystem& fileSystem,
                               QString dragPointerPath)
    : window_(window), list_(list), fileSystem_(fileSystem), dragPointerPath_(std::move(dragPointerPath))
{}

void ListReordering::arm()
{
    armed_ = true;
}

void ListReordering::pickUpSelected()
{
    ignoringFailures([&] {
        // Read again on every click, so a replaced picture shows at once.
        if (const auto pointer = loadDragPointer(fileSystem_, dragPointerPath_))
            list_.setCursor(*pointer);
        else
            list_.unsetCursor();
        // The list never starts an outgoing drag of its own: moves exchange entries instead.
        list_.setDragEnabled(false);
        const auto selected = list_.selectedItem();
        held_ = selected ? QPersistentModelIndex(list_.listModel().index(*selected - 1, 0)) : QPersistentModelIndex();
    });
}

void ListReordering::moveOver(QPoint position)
{
    ignoringFailures([&] {
        if (!window_.isBusy())
            window_.setMousePointer(pointers::Default);
        if (!armed_)
            return;
        const std::optional<int> overItem = list_.itemAt(position);
        if (!overItem || !held_.isValid())
            return;
        FileListModel& entries = window_.fileList();
        if (entries.itemText(held_.row() + 1) == entries.itemText(*overItem))
            return;
        exchangeWithHeld(*overItem);
        showNeighbourNearEdge(*overItem, position);
    });
}

void ListReordering::disarm()
{
    armed_ = false;
    // Back to no pointer of its own: the window's shows, the arrow when idle.
    list_.unsetCursor();
}

void ListReordering::exchangeWithHeld(int overItem)
{
    FileListModel& entries = window_.fileList();
    const int held = held_.row() + 1;
    const QString heldText = entries.itemText(held);
    entries.setItemText(held, entries.itemText(overItem));
    entries.setItemText(overItem, heldText);
    list_.selectItem(overItem);
    held_ = entries.index(overItem - 1, 0);
}

// Within a row of the top edge of the visible rows the entry above comes into view, within
// a row of the bottom edge the entry below; in between nothing scrolls.
void ListReordering::showNeighbourNearEdge(int overItem, QPoint position)
{
    const FileListModel& entries = window_.fileList();
    const int rowHeight = list_.visualRect(entries.index(overItem - 1, 0)).height();
    if (position.y() < rowHeight) {
        if (overItem >= 2)
            list_.ensureItemVisible(overItem - 1);
    } else if (position.y() > list_.viewport()->height() - rowHeight && overItem < entries.itemCount()) {
        list_.ensureItemVisible(overItem + 1);
    }
}

} // namespace glyphtally
