/*
 * Keeps the list's paths in a deque guarded by one mutex, so a count run's thread can read entries
 * while the interface thread edits them; each change leaves the lock before the view is told.
 */
#include "FileListModel.h"

#include "platform/Failure.h"

namespace glyphtally {

void FileListModel::addItem(const QString& path)
{
    {
        const std::lock_guard lock(mutex_);
        paths_.push_back(path);
    }
    showAddedRowsSoon();
}

void FileListModel::addItems(const QStringList& paths)
{
    {
        const std::lock_guard lock(mutex_);
        paths_.insert(paths_.end(), paths.begin(), paths.end());
    }
    showAddedRowsSoon();
}

void FileListModel::setItemText(int number, const QString& path)
{
    checkItemNumber(number);
    {
        const std::lock_guard lock(mutex_);
        // Entry numbers start at 1: number 3 is paths_[2].
        paths_[static_cast<std::size_t>(number - 1)] = path;
    }
    if (const QModelIndex changed = shownIndex(number, 0); changed.isValid())
        emit dataChanged(changed, changed, {Qt::DisplayRole});
}

QString FileListModel::entryAt(int number) const
{
    const std::lock_guard lock(mutex_);
    // Number 0, or one past the last entry, throws rather than reading outside the deque.
    if (number < 1 || number > static_cast<int>(paths_.size()))
        throw Failure::indexOutOfBounds();
    return paths_[static_cast<std::size_t>(number - 1)];
}

void FileListModel::eraseHeld(int index)
{
    const std::lock_guard lock(mutex_);
    paths_.erase(paths_.begin() + index);
}

void FileListModel::clearHeld()
{
    const std::lock_guard lock(mutex_);
    paths_.clear();
}

} // namespace glyphtally
