#include "ListViewModel.h"

#include "platform/Failure.h"

#include <algorithm>

namespace glyphtally {

namespace {

// A list this long is laid out again at once when it grows; a longer one waits a while,
// the longer the larger it is, so that laying it out never takes most of the time.
constexpr int RowsShownAtOnce = 5000;
constexpr qint64 BatchMilliseconds = 100;
constexpr qint64 RowsPerExtraMillisecond = 1000;

} // namespace

ListViewModel::ListViewModel(bool checkBoxes, QObject* parent) : QAbstractTableModel(parent), checkBoxes_(checkBoxes)
{
    showTimer_.setSingleShot(true);
    connect(&showTimer_, &QTimer::timeout, this, &ListViewModel::showAddedRows);
}

void ListViewModel::showAddedRows()
{
    showTimer_.stop();
    sinceShown_.start();
    if (shownRows_ == itemCount())
        return;
    beginInsertRows({}, shownRows_, itemCount() - 1);
    shownRows_ = itemCount();
    endInsertRows();
}

void ListViewModel::showAddedRowsSoon()
{
    if (shownRows_ < RowsShownAtOnce) {
        showAddedRows();
        return;
    }
    const qint64 wait = BatchMilliseconds + shownRows_ / RowsPerExtraMillisecond;
    const qint64 waited = sinceShown_.isValid() ? sinceShown_.elapsed() : wait;
    if (waited >= wait)
        showAddedRows();
    else if (!showTimer_.isActive())
        showTimer_.start(static_cast<int>(wait - waited));
}

QModelIndex ListViewModel::shownIndex(int number, int column) const
{
    return number <= shownRowCount() ? index(number - 1, column) : QModelIndex();
}

void ListViewModel::checkItemNumber(int number) const
{
    if (number < 1 || number > itemCount())
        throw Failure::indexOutOfBounds();
}

void ListViewModel::checkColumnNumber(int number) const
{
    if (number < 1 || number > columnHeaderCount())
        throw Failure::indexOutOfBounds();
}

void ListViewModel::addItem(const QString& text)
{
    items_.push_back({text, {}, false});
    showAddedRowsSoon();
}

void ListViewModel::addItems(std::vector<Item> items)
{
    if (items.empty())
        return;
    BlockTotals totals;
    const int block = static_cast<int>(blocks_.size());
    for (Item& it : items) {
        it.block = block;
        const qint64 count = it.subItems.isEmpty() ? 0 : it.subItems.back().toLongLong();
        totals.largest = std::max(totals.largest, count);
        totals.total += std::max<qint64>(count, 0);
    }
    blocks_.push_back(totals);
    items_.insert(items_.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    showAddedRowsSoon();
}

std::optional<ListViewModel::BlockTotals> ListViewModel::blockTotals(int number) const
{
    const int block = item(number).block;
    if (block < 0)
        return std::nullopt;
    return blocks_[static_cast<std::size_t>(block)];
}

const ListViewModel::Item& ListViewModel::item(int number) const
{
    checkItemNumber(number);
    return items_[static_cast<std::size_t>(number - 1)];
}

QString ListViewModel::itemText(int number) const
{
    return item(number).text;
}

void ListViewModel::setItemText(int number, const QString& text)
{
    checkItemNumber(number);
    items_[static_cast<std::size_t>(number - 1)].text = text;
    if (const QModelIndex changed = shownIndex(number, 0); changed.isValid())
        emit dataChanged(changed, changed, {Qt::DisplayRole});
}

QString ListViewModel::subItem(int number, int subItemNumber) const
{
    const Item& it = item(number);
    if (subItemNumber < 1)
        throw Failure::indexOutOfBounds();
    return subItemNumber <= it.subItems.size() ? it.subItems[subItemNumber - 1] : QString();
}

bool ListViewModel::isChecked(int number) const
{
    return item(number).checked;
}

void ListViewModel::setChecked(int number, bool checked)
{
    checkItemNumber(number);
    items_[static_cast<std::size_t>(number - 1)].checked = checked;
    if (const QModelIndex changed = shownIndex(number, 0); changed.isValid())
        emit dataChanged(changed, changed, {Qt::CheckStateRole});
}

void ListViewModel::removeItem(int number)
{
    checkItemNumber(number);
    showAddedRows();
    beginRemoveRows({}, number - 1, number - 1);
    items_.erase(items_.begin() + (number - 1));
    --shownRows_;
    endRemoveRows();
}

void ListViewModel::removeAllItems()
{
    beginResetModel();
    showTimer_.stop();
    items_.clear();
    blocks_.clear();
    shownRows_ = 0;
    endResetModel();
}

QStringList ListViewModel::itemTexts() const
{
    QStringList texts;
    texts.reserve(itemCount());
    for (const Item& it : items_)
        texts << it.text;
    return texts;
}

void ListViewModel::addColumn(const QString& caption)
{
    beginInsertColumns({}, columnHeaderCount(), columnHeaderCount());
    columns_.push_back({caption, 1440});
    endInsertColumns();
    emit columnWidthChanged(columnHeaderCount() - 1, columns_.back().widthTwips);
}

void ListViewModel::setColumnWidth(int number, int twips)
{
    checkColumnNumber(number);
    columns_[static_cast<std::size_t>(number - 1)].widthTwips = twips;
    emit columnWidthChanged(number - 1, twips);
}

QString ListViewModel::columnCaption(int number) const
{
    checkColumnNumber(number);
    return columns_[static_cast<std::size_t>(number - 1)].caption;
}

int ListViewModel::columnWidth(int number) const
{
    checkColumnNumber(number);
    return columns_[static_cast<std::size_t>(number - 1)].widthTwips;
}

void ListViewModel::removeAllColumns()
{
    if (columns_.empty())
        return;
    beginRemoveColumns({}, 0, columnHeaderCount() - 1);
    columns_.clear();
    endRemoveColumns();
}

int ListViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownRowCount();
}

int ListViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnHeaderCount();
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shownRowCount())
        return {};
    const Item& it = items_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? it.text : it.subItems.value(index.column() - 1);
    if (role == Qt::CheckStateRole && checkBoxes_ && index.column() == 0)
        return it.checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ListViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !checkBoxes_ || !index.isValid() || index.column() != 0)
        return false;
    setChecked(index.row() + 1, value.toInt() == Qt::Checked);
    return true;
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnHeaderCount())
        return columns_[static_cast<std::size_t>(section)].caption;
    return {};
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (checkBoxes_ && index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

} // namespace glyphtally
