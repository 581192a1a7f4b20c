#pragma once

#include <QCursor>
#include <QString>

#include <optional>

namespace glyphtally {

class FileSystem;

// The pointer picture of an icon file; nothing when the file is missing or is no icon.
std::optional<QCursor> loadDragPointer(FileSystem& fileSystem, const QString& path);

} // namespace glyphtally
