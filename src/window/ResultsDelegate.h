#pragma once

#include "output/ResultCells.h"

#include <QStyledItemDelegate>

#include <optional>

namespace glyphtally {

class ResultsListModel;

// Draws the results so that every character can be read: special characters as a muted
// label, and behind each count a bar proportional to the largest count of its block. Only
// the drawing changes; the rows keep their texts for every export.
class ResultsDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ResultsDelegate(ResultsListModel& model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The tool tip of a cell: the character's code point and name, or the count's share.
    QString toolTip(const QModelIndex& index) const;
    // The text drawn for a cell in place of its own, if any.
    QString shownLabel(const QModelIndex& index) const;

private:
    // The row of the cell, if the cell is that row's cell in column.
    std::optional<ResultRow> rowIn(const QModelIndex& index, ResultsColumn column) const;
    // The count's fraction of its block's largest count, if the cell holds a listed count.
    std::optional<double> barFraction(const QModelIndex& index) const;

    ResultsListModel& model_;
};

} // namespace glyphtally
