#pragma once

#include <QStringList>

class QMimeData;

namespace glyphtally {

// True when the dragged data is a list of local files and nothing else.
bool carriesFileList(const QMimeData* data);

// The local paths of the dragged file list, in its order.
QStringList droppedPaths(const QMimeData* data);

} // namespace glyphtally
