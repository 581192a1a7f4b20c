#pragma once

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <span>
#include <vector>

namespace glyphtally {

// The list view control both lists are made of, as its handlers see it: items numbered from
// 1 in display order, each with cells numbered from 1 (the item's text, then its sub-items),
// and, where the list has check boxes, a tick; column headers with a caption. Numbers that
// name no item fail with "Index out of bounds". What the items hold is the subclass's.
//
// Items added to a long list reach the views in batches, at most a few times a second:
// a tree view lays out every row again at each insertion, which for a million rows added
// file by file would cost hours. The program's own calls see every item at once.
class ListViewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Items
    int itemCount() const { return heldCount(); }
    QString itemText(int number) const;
    // Sub-item n is cell n + 1; one the item does not have reads as empty.
    QString subItem(int number, int subItemNumber) const;
    // Every cell the item has, its text first.
    QStringList cells(int number) const;
    bool isChecked(int number) const;
    void setChecked(int number, bool checked);
    // Many ticks at once, the views told once: the items numbered, or every item, whose tick
    // becomes what tick gives for the tick it has.
    void setChecked(std::span<const int> numbers, bool checked);
    void setEveryCheck(const std::function<bool(bool)>& tick);
    void removeItem(int number);
    void removeAllItems();
    QStringList itemTexts() const;

    // Columns
    int columnHeaderCount() const { return static_cast<int>(captions_.size()); }
    void addColumn(const QString& caption);
    QString columnCaption(int number) const;
    void removeAllColumns();

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Tells the views of every item added so far.
    void showAddedRows();

protected:
    ListViewModel(bool checkBoxes, QObject* parent);

    // What a subclass holds, by index from 0; cells from 0.
    virtual int heldCount() const = 0;
    virtual int cellCount(int index) const = 0;
    virtual QString cellText(int index, int cell) const = 0;
    virtual bool heldTicked(int) const { return false; }
    virtual void setHeldTicked(int, bool) {}
    virtual void eraseHeld(int index) = 0;
    virtual void clearHeld() = 0;

    // After items were appended: the views learn of them soon.
    void showAddedRowsSoon();
    // The index of an item the views know of, or an invalid one.
    QModelIndex shownIndex(int number, int column) const;
    void checkItemNumber(int number) const;

private:
    // The views learn that the ticks of the items shown from first to last have changed.
    void showTicksChanged(int first, int last);

    int shownRowCount() const { return shownRows_; }

    bool checkBoxes_;
    std::vector<QString> captions_;
    int shownRows_ = 0;
    QElapsedTimer sinceShown_;
    QTimer showTimer_;
};

} // namespace glyphtally
