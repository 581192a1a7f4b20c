/*
 * Paints the results cells that need more than plain text and answers their tool tips. rowIn
 * decides whether a cell is its row's Character or Count cell, turning the view's zero-based row
 * into the model's one-based number. Painting measures each glyph drawn for the first time; a
 * taller one raises tallestGlyph_, which sizeHint adds to, and queues a relayout. A model reset
 * clears those measurements.
 */
#include "ResultsDelegate.h"

#include "CharacterLabels.h"
#include "window/ResultsListModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// A copy of font that looks in the emoji family first and falls back to the font's own family.
QFont emojiFont(const QFont& font)
{
    QFont emoji(font);
    emoji.setFamilies({QString::fromUtf16(EmojiFontFamily), font.family()});
    return emoji;
}

// The cell's background for a character the font checked against lacks: a light red that
// the selection shows through.
constexpr QColor MissingTint(220, 40, 40, 60);

} // namespace

ResultsDelegate::ResultsDelegate(ResultsListModel& model, QAbstractItemView* view)
    : QStyledItemDelegate(view), model_(model), view_(view)
{
    // After a reset the heights are measured again from zero, so rows grow only for glyphs of the
    // new rows.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        glyphHeights_.clear();
        tallestGlyph_ = 0;
    });
}

// Measured once per character: the font of its first paint decides its height, and a character
// already known returns at once. Only a height above the tallest queues a relayout.
void ResultsDelegate::makeRoomFor(char32_t character, const QFont& font) const
{
    const auto [known, added] = glyphHeights_.try_emplace(character, 0);
    if (!added)
        return;
    known->second = QFontMetrics(font).tightBoundingRect(drawnCharacter(character)).height();
    if (known->second <= tallestGlyph_)
        return;
    tallestGlyph_ = known->second;
    // Every row takes the new height once this paint is over.
    QMetaObject::invokeMethod(
        view_, [view = view_] { view->doItemsLayout(); }, Qt::QueuedConnection);
}

// Empty for an invalid index, a row past the model's items, or a cell whose place in that row's
// columns holds another column.
std::optional<ResultRow> ResultsDelegate::rowIn(const QModelIndex& index, ResultsColumn column) const
{
    if (!index.isValid() || index.row() >= model_.itemCount())
        return std::nullopt;
    const std::span<const ResultsColumn> columns = model_.columnsOf(index.row() + 1);
    if (index.column() >= static_cast<int>(columns.size()) ||
        columns[static_cast<std::size_t>(index.column())] != column)
        return std::nullopt;
    return model_.row(index.row() + 1);
}

// Empty unless the cell is a Character cell of a single code point that has a label.
QString ResultsDelegate::shownLabel(const QModelIndex& index) const
{
    const auto row = rowIn(index, ResultsColumn::Character);
    const auto character = row ? codePointOf(*row) : std::nullopt;
    return character ? characterLabel(*character) : QString();
}

bool ResultsDelegate::markedMissing(const QModelIndex& index) const
{
    const auto row = rowIn(index, ResultsColumn::Character);
    return row && row->inFont == false;
}

std::optional<double> ResultsDelegate::barFraction(const QModelIndex& index) const
{
    const auto row = rowIn(index, ResultsColumn::Count);
    if (!row)
        return std::nullopt;
    // The bar is scaled to the block's largest count: 30 of a largest 120 gives 0.25. A zero or
    // negative count or largest draws no bar.
    const std::int64_t largest = model_.blockOf(index.row() + 1).largest;
    if (largest <= 0 || row->count <= 0)
        return std::nullopt;
    return static_cast<double>(row->count) / static_cast<double>(largest);
}

// A Character cell tells its character's description, empty when the row holds no single code
// point; a Count cell tells its share of its block's total.
QString ResultsDelegate::toolTip(const QModelIndex& index) const
{
    if (const auto row = rowIn(index, ResultsColumn::Character)) {
        const auto character = codePointOf(*row);
        return character ? characterDescription(*character) : QString();
    }
    if (const auto row = rowIn(index, ResultsColumn::Count))
        return shareOfTotal(row->count, model_.blockOf(index.row() + 1).total);
    return {};
}

void ResultsDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto row = rowIn(index, ResultsColumn::Character);
    const auto character = row ? codePointOf(*row) : std::nullopt;
    // A labelled character keeps the default text here, since paint draws its label; only glyphs
    // to draw change their text and, for emoji, their font.
    if (!character || !characterLabel(*character).isEmpty())
        return;
    option->text = drawnCharacter(*character);
    if (drawnAsEmoji(*character))
        option->font = emojiFont(option->font);
}

QSize ResultsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A pixel of room above and below the tallest glyph.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // With a tallest glyph of 24 pixels a row is at least 26 tall.
    size.setHeight(std::max(size.height(), tallestGlyph_ + 2));
    return size;
}

void ResultsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Only characters drawn as glyphs are measured, with the font initStyleOption chose for them,
    // so an emoji is measured in the emoji font.
    if (const auto row = rowIn(index, ResultsColumn::Character);
        row && codePointOf(*row) && characterLabel(row->character).isEmpty()) {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        makeRoomFor(row->character, item.font);
    }
    const QString label = shownLabel(index);
    const auto fraction = barFraction(index);
    const bool missing = markedMissing(index);
    // A cell with no label, bar or tint is painted as Qt would.
    if (label.isEmpty() && !fraction && !missing) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // Background, selection and check box as usual, then the tint or the bar, then the text
    // on top.
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &item, option.widget);
    const QString text = label.isEmpty() ? item.text : label;
    // Cleared so the style draws background, selection and check box but no text, which is drawn
    // last over the tint and bar.
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);

    if (missing)
        painter->fillRect(textArea, MissingTint);
    if (fraction) {
        QRect bar = textArea.adjusted(0, 2, 0, -2);
        // At least one pixel wide: in a 200-pixel area a fraction of 0.25 gives 50, and a tiny
        // fraction still shows 1.
        bar.setWidth(std::max(1, static_cast<int>(bar.width() * *fraction)));
        QColor fill = option.palette.color(QPalette::Highlight);
        fill.setAlpha(50);
        painter->fillRect(bar, fill);
    }

    const bool selected = option.state & QStyle::State_Selected;
    QColor pen = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QFont font = item.font;
    if (!label.isEmpty()) {
        // A label is italic and muted, except on a selected row, where it keeps the highlighted
        // text colour.
        pen = selected ? pen : option.palette.color(QPalette::PlaceholderText);
        font.setItalic(true);
    }
    painter->save();
    painter->setPen(pen);
    painter->setFont(font);
    // Three pixels in on each side, with text too wide cut off at the right.
    const QRect inner = textArea.adjusted(3, 0, -3, 0);
    painter->drawText(inner, int(item.displayAlignment),
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, inner.width()));
    painter->restore();
}

bool ResultsDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    // A non-empty tool tip is shown and the event consumed; anything else goes to the base class.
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
