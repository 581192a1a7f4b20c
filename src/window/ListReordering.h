#pragma once

#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>

namespace glyphtally {

class FileSystem;
class ListViewWidget;
class WindowControls;

// Moving entries of the file list by dragging: a press arms, the entry clicked is picked
// up, and each move over an entry with another path exchanges the two texts; a release
// disarms. An entry removed from the list since it was picked up is no longer held. Each
// handler catches at its boundary: a failure leaves the list as it is.
class ListReordering
{
public:
    ListReordering(WindowControls& window, ListViewWidget& list, FileSystem& fileSystem, QString dragPointerPath);

    void arm();                     // a press on the list
    void pickUpSelected();          // a click on an entry
    void moveOver(QPoint position); // a move over the list's viewport
    void disarm();                  // a release

private:
    void exchangeWithHeld(int overItem);
    void showNeighbourNearEdge(int overItem, QPoint position);

    WindowControls& window_;
    ListViewWidget& list_;
    FileSystem& fileSystem_;
    QString dragPointerPath_;

    bool armed_ = false;
    // Follows its entry while others are removed, and becomes invalid when it is removed.
    QPersistentModelIndex held_;
};

} // namespace glyphtally
