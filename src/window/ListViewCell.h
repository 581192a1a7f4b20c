#pragma once

#include <QString>

namespace glyphtally {

class ListViewModel;

// The text in column c of item r, both numbered from 1: the item's own text in column 1,
// its sub-item c - 1 further right. Throws Failure 35600 for an item that does not exist.
QString listViewCell(const ListViewModel& list, int row, int column);

} // namespace glyphtally
