#include "ResultsDelegate.h"

#include "CharacterLabels.h"
#include "counting/CharacterKey.h"
#include "window/ListViewModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

const QString CharacterCaption = u"Character"_s;
const QString CountCaption = u"Count"_s;

std::optional<char32_t> singleCharacter(const QModelIndex& index)
{
    return characterOfKey(index.data(Qt::DisplayRole).toString());
}

} // namespace

ResultsDelegate::ResultsDelegate(ListViewModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model)
{}

bool ResultsDelegate::isColumn(const QModelIndex& index, const QString& caption) const
{
    return model_.headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString() == caption;
}

QString ResultsDelegate::shownLabel(const QModelIndex& index) const
{
    if (!isColumn(index, CharacterCaption))
        return {};
    const auto character = singleCharacter(index);
    return character ? characterLabel(*character) : QString();
}

std::optional<double> ResultsDelegate::barFraction(const QModelIndex& index) const
{
    if (!isColumn(index, CountCaption))
        return std::nullopt;
    const auto totals = model_.blockTotals(index.row() + 1);
    const qint64 count = index.data(Qt::DisplayRole).toString().toLongLong();
    if (!totals || totals->largest <= 0 || count <= 0)
        return std::nullopt;
    return static_cast<double>(count) / static_cast<double>(totals->largest);
}

QString ResultsDelegate::toolTip(const QModelIndex& index) const
{
    if (isColumn(index, CharacterCaption)) {
        const auto character = singleCharacter(index);
        return character ? characterDescription(*character) : QString();
    }
    if (isColumn(index, CountCaption)) {
        const auto totals = model_.blockTotals(index.row() + 1);
        const qint64 count = index.data(Qt::DisplayRole).toString().toLongLong();
        return totals ? shareOfTotal(count, totals->total) : QString();
    }
    return {};
}

void ResultsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString label = shownLabel(index);
    const auto fraction = barFraction(index);
    if (label.isEmpty() && !fraction) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // Background, selection and check box as usual, then the bar, then the text on top.
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &item, option.widget);
    const QString text = label.isEmpty() ? item.text : label;
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);

    if (fraction) {
        QRect bar = textArea.adjusted(0, 2, 0, -2);
        bar.setWidth(std::max(1, static_cast<int>(bar.width() * *fraction)));
        QColor fill = option.palette.color(QPalette::Highlight);
        fill.setAlpha(50);
        painter->fillRect(bar, fill);
    }

    const bool selected = option.state & QStyle::State_Selected;
    QColor pen = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QFont font = item.font;
    if (!label.isEmpty()) {
        pen = selected ? pen : option.palette.color(QPalette::PlaceholderText);
        font.setItalic(true);
    }
    painter->save();
    painter->setPen(pen);
    painter->setFont(font);
    const QRect inner = textArea.adjusted(3, 0, -3, 0);
    painter->drawText(inner, int(item.displayAlignment),
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, inner.width()));
    painter->restore();
}

bool ResultsDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        const QString tip = toolTip(index);
        if (!tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace glyphtally
