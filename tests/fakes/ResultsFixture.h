#pragma once

// Rows put straight into a results list, as a count would leave them.

#include "fakes/WindowOverFakes.h"
#include "platform/Failure.h"
#include "window/ListViewModel.h"
#include "window/ResultsListModel.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

#include <vector>

namespace glyphtally {

struct TestRow
{
    QStringList cells; // first the row's text, then its sub-items
    bool checked = false;
};
using ResultRows = QList<TestRow>;

// The character a cell names: one character, or "-1" for an empty text's mark.
inline char32_t characterOfCell(const QString& cell)
{
    if (cell == u"-1")
        return EmptyTextMark;
    if (cell.size() == 1)
        return cell.front().unicode();
    if (cell.size() == 2 && cell[0].isHighSurrogate() && cell[1].isLowSurrogate())
        return QChar::surrogateToUcs4(cell[0], cell[1]);
    qFatal("%s is no character of a results row", qPrintable(cell));
}

// Two cells (character, count) are a row of one count, three (file, character, count) a row
// of separate counts; consecutive rows of one file come as the table of that file.
inline void fillList(ResultsListModel& list, const ResultRows& rows)
{
    const int first = list.itemCount() + 1;
    for (qsizetype k = 0; k < rows.size();) {
        const bool separate = rows[k].cells.size() == 3;
        const QString file = separate ? rows[k].cells[0] : QString();
        FrequencyTable table;
        for (; k < rows.size() && (rows[k].cells.size() == 3) == separate && (!separate || rows[k].cells[0] == file);
             ++k) {
            const QStringList& cells = rows[k].cells;
            table.entries.push_back({characterOfCell(cells[cells.size() - 2]), cells.back().toInt()});
        }
        list.appendTable(table, file, separate ? CountMode::SeparateCountsPerFile : CountMode::OneCountForAllFiles);
    }
    for (qsizetype k = 0; k < rows.size(); ++k)
        list.setChecked(first + static_cast<int>(k), rows[k].checked);
}

// Rows of any text in a list of their own, for the routines that read a list's cells
// whatever list it is.
class TextList final : public ListViewModel
{
public:
    TextList() : ListViewModel(true, nullptr) {}
    void add(const ResultRows& rows)
    {
        rows_.append(rows);
        showAddedRowsSoon();
    }

protected:
    int heldCount() const override { return static_cast<int>(rows_.size()); }
    int cellCount(int index) const override { return static_cast<int>(rows_[index].cells.size()); }
    QString cellText(int index, int cell) const override { return rows_[index].cells[cell]; }
    bool heldTicked(int index) const override { return rows_[index].checked; }
    void setHeldTicked(int index, bool ticked) override { rows_[index].checked = ticked; }
    void eraseHeld(int index) override { rows_.removeAt(index); }
    void clearHeld() override { rows_.clear(); }

private:
    ResultRows rows_;
};

} // namespace glyphtally

Q_DECLARE_METATYPE(glyphtally::ResultRows)
