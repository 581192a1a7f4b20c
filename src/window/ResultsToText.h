#pragma once

namespace glyphtally {

class Clipboard;
class EventLoop;
class ListViewModel;

// Puts the checked rows of a list on the clipboard as a table of plain text: each cell
// padded with spaces to its column's widest text (over all rows, checked or not), cells
// joined by tabs, each line's trailing spaces removed and CR LF after every line. An empty
// list leaves the clipboard as it was. Yields before every cell it reads and every row;
// a row that disappears meanwhile fails before the clipboard is touched.
void resultsToText(const ListViewModel& list, EventLoop& eventLoop, Clipboard& clipboard);

} // namespace glyphtally
