#pragma once

#include "ListViewModel.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <mutex>

namespace glyphtally {

// The input file list (ListView1): a path an entry, in one column. A count run's thread
// reads the entries while the list may be edited (entries dragged, removed, added), so every
// change is made under a lock that entryAt() takes too.
class FileListModel final : public ListViewModel
{
    Q_OBJECT

public:
    explicit FileListModel(QObject* parent = nullptr) : ListViewModel(false, parent) {}

    void addItem(const QString& path);
    void addItems(const QStringList& paths); // one insertion, for long lists
    void setItemText(int number, const QString& path);

    // Entry number as it stands now, from any thread. Throws Failure 35600 when the list has
    // no such entry.
    QString entryAt(int number) const;

protected:
    int heldCount() const override { return static_cast<int>(paths_.size()); }
    int cellCount(int) const override { return 1; }
    QString cellText(int index, int) const override { return paths_[static_cast<std::size_t>(index)]; }
    void eraseHeld(int index) override;
    void clearHeld() override;

private:
    mutable std::mutex mutex_;
    // A deque: a list of many thousand entries grows without moving them all at once.
    std::deque<QString> paths_;
};

} // namespace glyphtally
