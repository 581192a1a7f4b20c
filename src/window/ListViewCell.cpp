/*
 * Reads one cell: column 1 is the item's text, column c is sub-item c - 1.
 */
#include "ListViewCell.h"

#include "window/ListViewModel.h"

namespace glyphtally {

QString listViewCell(const ListViewModel& list, int row, int column)
{
    return column == 1 ? list.itemText(row) : list.subItem(row, column - 1);
}

} // namespace glyphtally
