/*
 * Copies the checked rows of a list to the clipboard as padded plain text in two passes:
 * columnWidths measures every cell of every row, then appendRow writes each checked row against
 * those widths. Only once the whole text is built is the clipboard cleared and set.
 */
#include "ResultsToText.h"

#include "ClipboardRetries.h"
#include "ListViewCell.h"
#include "counting/CharacterLength.h"
#include "platform/Failure.h"
#include "platform/seams/Desktop.h"
#include "window/ListViewModel.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

std::vector<qsizetype> columnWidths(const ListViewModel& list, EventLoop& eventLoop)
{
    std::vector<qsizetype> widths(static_cast<std::size_t>(list.columnHeaderCount()), 0);
    for (std::size_t c = 0; c < widths.size(); ++c) {
        // The item count is read again for each column, as yielding may change the list.
        const int rows = list.itemCount();
        for (int r = 1; r <= rows; ++r) {
            eventLoop.yield();
            widths[c] = std::max(widths[c], characterLength(listViewCell(list, r, static_cast<int>(c) + 1)));
        }
    }
    return widths;
}

void appendRow(QString& text, const ListViewModel& list, int row, const std::vector<qsizetype>& widths,
               EventLoop& eventLoop)
{
    const int columns = list.columnHeaderCount();
    for (int c = 1; c <= columns; ++c) {
        eventLoop.yield();
        const QString cell = listViewCell(list, row, c);
        // Columns added while we yielded have no measured width.
        if (c > static_cast<int>(widths.size()))
            throw Failure::subscriptOutOfRange();
        text += cell;
        // A cell that grew while we yielded goes unpadded. A surrogate pair is one
        // character wide.
        const qsizetype width = widths[static_cast<std::size_t>(c - 1)];
        const qsizetype length = characterLength(cell);
        if (width >= length)
            text.resize(text.size() + width - length, u' ');
        text += u'\t';
    }
    // Drops the tab after the last cell, before trailing spaces are trimmed.
    text.chop(1);
    while (text.endsWith(u' '))
        text.chop(1);
    text += u"\r\n"_s;
}

} // namespace

void resultsToText(const ListViewModel& list, EventLoop& eventLoop, Clipboard& clipboard)
{
    if (list.itemCount() == 0)
        return;
    const std::vector<qsizetype> widths = columnWidths(list, eventLoop);

    QString text;
    const int rows = list.itemCount();
    for (int r = 1; r <= rows; ++r) {
        eventLoop.yield();
        // Unchecked rows are skipped here, though their cells still counted toward the widths.
        if (list.isChecked(r))
            appendRow(text, list, r, widths, eventLoop);
    }

    clearClipboard(clipboard);
    setClipboardText(clipboard, text, 0);
}

} // namespace glyphtally
