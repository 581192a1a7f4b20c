#pragma once

#include "output/ResultCells.h"

#include <QStyledItemDelegate>

#include <optional>
#include <unordered_map>

namespace glyphtally {

class ResultsListModel;

// Draws the results so that every character can be read: special characters as a muted
// label, a combining mark on a dotted circle, an emoji in colour from the emoji font, a
// character the font checked against lacks on a red tint, and behind each count a bar
// proportional to the largest count of its block. Rows are as tall as the tallest glyph
// drawn so far (a Myanmar letter is taller than a line of Latin). Only the drawing changes;
// the rows keep their texts for every export.
class ResultsDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ResultsDelegate(ResultsListModel& model, QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The tool tip of a cell: the character's code point and name, or the count's share.
    QString toolTip(const QModelIndex& index) const;
    // The text drawn for a cell in place of its own, if any.
    QString shownLabel(const QModelIndex& index) const;
    // The font checked against lacks the character of the cell.
    bool markedMissing(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // The row of the cell, if the cell is that row's cell in column.
    std::optional<ResultRow> rowIn(const QModelIndex& index, ResultsColumn column) const;
    // The count's fraction of its block's largest count, if the cell holds a listed count.
    std::optional<double> barFraction(const QModelIndex& index) const;
    // Rows grow, all of them, when a glyph drawn for the first time is taller than any before:
    // measured as rows are drawn, so a table of a hundred thousand characters costs no more
    // than the rows a person sees.
    void makeRoomFor(char32_t character, const QFont& font) const;

    ResultsListModel& model_;
    QAbstractItemView* view_;
    mutable std::unordered_map<char32_t, int> glyphHeights_; // the ink's height in pixels
    mutable int tallestGlyph_ = 0;
};

} // namespace glyphtally
