/*
 * Turns a subclass's held items, indexed from 0, into item calls numbered from 1 and into a table
 * model for the views. The count the views know, shownRows_, may run behind the held count on long
 * lists. Appends reach the views through showAddedRowsSoon, which either reports them at once or
 * starts the single-shot timer that calls showAddedRows later. removeItem reports that backlog
 * first, so view rows and item numbers agree. Tick changes are passed on only for rows the views
 * already know; an unshown row gets its tick when it is inserted.
 */
#include "ListViewModel.h"

#include "platform/Failure.h"

#include <algorithm>

namespace glyphtally {

namespace {

// A list this long is laid out again at once when it grows; a longer one waits a while,
// the longer the larger it is, so that laying it out never takes most of the time.
constexpr int RowsShownAtOnce = 5000;
// With these values a list showing 250000 rows waits 100 + 250000 / 1000 = 350 ms between batches.
constexpr qint64 BatchMilliseconds = 100;
constexpr qint64 RowsPerExtraMillisecond = 1000;

} // namespace

ListViewModel::ListViewModel(bool checkBoxes, QObject* parent) : QAbstractTableModel(parent), checkBoxes_(checkBoxes)
{
    // The timer fires once per start; showAddedRowsSoon restarts it only when no batch is already
    // waiting.
    showTimer_.setSingleShot(true);
    connect(&showTimer_, &QTimer::timeout, this, &ListViewModel::showAddedRows);
}

void ListViewModel::showAddedRows()
{
    // Stopping the timer means a direct flush also cancels the delayed one, and restarting
    // sinceShown_ measures the next wait from this flush.
    showTimer_.stop();
    sinceShown_.start();
    // Nothing new is held, so no empty insert range is reported.
    if (shownRows_ == itemCount())
        return;
    // New rows are reported as appended after the last shown one; for example, 5000 shown and 5003
    // held inserts rows 5000 to 5002.
    beginInsertRows({}, shownRows_, itemCount() - 1);
    shownRows_ = itemCount();
    endInsertRows();
}

void ListViewModel::showAddedRowsSoon()
{
    // The test is on the shown count, so appends are reported one by one until 5000 rows are
    // shown, and batching starts after that.
    if (shownRows_ < RowsShownAtOnce) {
        showAddedRows();
        return;
    }
    const qint64 wait = BatchMilliseconds + shownRows_ / RowsPerExtraMillisecond;
    // Before the first flush sinceShown_ is invalid, so the call counts as having waited the full
    // time and flushes at once.
    const qint64 waited = sinceShown_.isValid() ? sinceShown_.elapsed() : wait;
    // For example, with 20000 shown the wait is 120 ms; after 70 ms the timer is set for the
    // remaining 50. A timer that is already running is left alone, so later appends do not push
    // the flush further out.
    if (waited >= wait)
        showAddedRows();
    else if (!showTimer_.isActive())
        showTimer_.start(static_cast<int>(wait - waited));
}

QModelIndex ListViewModel::shownIndex(int number, int column) const
{
    // Items past the shown count have no index the views know, so callers get an invalid index and
    // send no notification.
    return number <= shownRowCount() ? index(number - 1, column) : QModelIndex();
}

void ListViewModel::checkItemNumber(int number) const
{
    // Valid numbers run from 1 to itemCount(), which counts held items, not only shown ones.
    if (number < 1 || number > itemCount())
        throw Failure::indexOutOfBounds();
}

QString ListViewModel::itemText(int number) const
{
    checkItemNumber(number);
    return cellText(number - 1, 0);
}

QString ListViewModel::subItem(int number, int subItemNumber) const
{
    checkItemNumber(number);
    // Sub-item 0 would be the item's own text, so it is refused.
    if (subItemNumber < 1)
        throw Failure::indexOutOfBounds();
    // Cell n holds sub-item n, so an item with 3 cells has sub-items 1 and 2; sub-item 3 or higher
    // reads as empty instead of failing.
    return subItemNumber < cellCount(number - 1) ? cellText(number - 1, subItemNumber) : QString();
}

QStringList ListViewModel::cells(int number) const
{
    checkItemNumber(number);
    QStringList texts;
    for (int cell = 0; cell < cellCount(number - 1); ++cell)
        texts << cellText(number - 1, cell);
    return texts;
}

bool ListViewModel::isChecked(int number) const
{
    checkItemNumber(number);
    return heldTicked(number - 1);
}

void ListViewModel::setChecked(int number, bool checked)
{
    checkItemNumber(number);
    setHeldTicked(number - 1, checked);
    if (const QModelIndex changed = shownIndex(number, 0); changed.isValid())
        emit dataChanged(changed, changed, {Qt::CheckStateRole});
}

void ListViewModel::setChecked(std::span<const int> numbers, bool checked)
{
    // Every number is checked before any tick changes, so one bad number leaves all ticks as they
    // were.
    for (const int number : numbers)
        checkItemNumber(number);
    if (numbers.empty())
        return;
    for (const int number : numbers)
        setHeldTicked(number - 1, checked);
    // One notification from the smallest to the largest number covers them all, including
    // unchanged rows in between.
    const auto [first, last] = std::minmax_element(numbers.begin(), numbers.end());
    showTicksChanged(*first, *last);
}

void ListViewModel::setEveryCheck(const std::function<bool(bool)>& tick)
{
    for (int index = 0; index < itemCount(); ++index)
        setHeldTicked(index, tick(heldTicked(index)));
    // On an empty list this passes first 1 and last 0, and nothing is emitted.
    showTicksChanged(1, itemCount());
}

void ListViewModel::showTicksChanged(int first, int last)
{
    // Clipped to the shown rows: ticks changed on 10 to 8000 with 5000 shown report 10 to 5000.
    last = std::min(last, shownRowCount());
    if (first <= last)
        emit dataChanged(index(first - 1, 0), index(last - 1, 0), {Qt::CheckStateRole});
}

void ListViewModel::removeItem(int number)
{
    checkItemNumber(number);
    // Pending rows are reported first, so the removed row is one the views know and shownRows_
    // equals the held count before it drops by one.
    showAddedRows();
    beginRemoveRows({}, number - 1, number - 1);
    eraseHeld(number - 1);
    --shownRows_;
    endRemoveRows();
}

void ListViewModel::removeAllItems()
{
    beginResetModel();
    // A reset tells the views everything, so any pending batch is dropped rather than later
    // reporting rows that no longer exist.
    showTimer_.stop();
    clearHeld();
    shownRows_ = 0;
    endResetModel();
}

QStringList ListViewModel::itemTexts() const
{
    QStringList texts;
    texts.reserve(itemCount());
    for (int index = 0; index < itemCount(); ++index)
        texts << cellText(index, 0);
    return texts;
}

void ListViewModel::addColumn(const QString& caption)
{
    // The new column is appended after the existing ones; with 2 captions it becomes section 2.
    beginInsertColumns({}, columnHeaderCount(), columnHeaderCount());
    captions_.push_back(caption);
    endInsertColumns();
}

QString ListViewModel::columnCaption(int number) const
{
    if (number < 1 || number > columnHeaderCount())
        throw Failure::indexOutOfBounds();
    return captions_[static_cast<std::size_t>(number - 1)];
}

void ListViewModel::removeAllColumns()
{
    // Nothing to remove; an empty range cannot be passed to beginRemoveColumns.
    if (captions_.empty())
        return;
    beginRemoveColumns({}, 0, columnHeaderCount() - 1);
    captions_.clear();
    endRemoveColumns();
}

int ListViewModel::rowCount(const QModelIndex& parent) const
{
    // Views see only the shown rows, so a growing list reaches them in batches, while itemCount()
    // counts every held item.
    return parent.isValid() ? 0 : shownRowCount();
}

int ListViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnHeaderCount();
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const
{
    // Rows past the shown count answer nothing.
    if (!index.isValid() || index.row() >= shownRowCount())
        return {};
    if (role == Qt::DisplayRole)
        return index.column() < cellCount(index.row()) ? cellText(index.row(), index.column()) : QString();
    // Ticks appear only in column 0, and only for a model made with check boxes.
    if (role == Qt::CheckStateRole && checkBoxes_ && index.column() == 0)
        return heldTicked(index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ListViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !checkBoxes_ || !index.isValid() || index.column() != 0)
        return false;
    // Goes through setChecked, so the subclass stores the tick and the views are told; the view's
    // row from 0 becomes an item number from 1.
    setChecked(index.row() + 1, value.toInt() == Qt::Checked);
    return true;
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnHeaderCount())
        return captions_[static_cast<std::size_t>(section)];
    return {};
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Column 0 is made checkable, so a click on its box reaches setData.
    if (checkBoxes_ && index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

} // namespace glyphtally
