#pragma once

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <optional>
#include <vector>

namespace glyphtally {

// The list view control both lists are made of: items numbered from 1 in display order,
// each with a text, sub-items numbered from 1 and, where the list has check boxes, a tick.
// Column headers carry a caption and a width in twips. Numbers that name no item fail
// with "Index out of bounds".
//
// Items added to a long list reach the views in batches, at most a few times a second:
// a tree view lays out every row again at each insertion, which for a million rows added
// file by file would cost hours. The program's own calls see every item at once.
class ListViewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Item
    {
        QString text;
        QStringList subItems; // sub-item n is subItems[n - 1]; missing ones read as empty
        bool checked = false;
        int block = -1; // which batch of rows brought it in; -1 for a single item
    };

    // What the rows of one batch (one count's table) add up to in their last column.
    struct BlockTotals
    {
        qint64 largest = 0;
        qint64 total = 0;
    };

    struct Column
    {
        QString caption;
        int widthTwips = 1440;
    };

    explicit ListViewModel(bool checkBoxes, QObject* parent = nullptr);

    // Items
    int itemCount() const { return static_cast<int>(items_.size()); }
    void addItem(const QString& text);
    void addItems(std::vector<Item> items); // one insertion and one block, for long runs of rows
    // The totals of the block that item number holds, if it came in a batch.
    std::optional<BlockTotals> blockTotals(int number) const;
    const Item& item(int number) const;
    QString itemText(int number) const;
    void setItemText(int number, const QString& text);
    QString subItem(int number, int subItemNumber) const;
    bool isChecked(int number) const;
    void setChecked(int number, bool checked);
    void removeItem(int number);
    void removeAllItems();
    QStringList itemTexts() const;

    // Columns
    int columnHeaderCount() const { return static_cast<int>(columns_.size()); }
    void addColumn(const QString& caption);
    void setColumnWidth(int number, int twips);
    QString columnCaption(int number) const;
    int columnWidth(int number) const;
    void removeAllColumns();

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void columnWidthChanged(int section, int twips);

public:
    // Tells the views of every item added so far.
    void showAddedRows();

private:
    void showAddedRowsSoon();
    // Rows the views know of, and the index of a changed one they know, or none.
    int shownRowCount() const { return shownRows_; }
    QModelIndex shownIndex(int number, int column) const;
    void checkItemNumber(int number) const;
    void checkColumnNumber(int number) const;

    bool checkBoxes_;
    // A deque: a list of millions of rows grows without moving them all at once.
    std::deque<Item> items_;
    std::vector<Column> columns_;
    std::vector<BlockTotals> blocks_;
    int shownRows_ = 0;
    QElapsedTimer sinceShown_;
    QTimer showTimer_;
};

} // namespace glyphtally
