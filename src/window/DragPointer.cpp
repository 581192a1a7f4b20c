#include "DragPointer.h"

#include "platform/Failure.h"
#include "platform/seams/FileSystem.h"

#include <QPixmap>

#include <array>

namespace glyphtally {

namespace {

QByteArray readWhole(FileSystem& fileSystem, const QString& path)
{
    const std::unique_ptr<ByteReader> reader = fileSystem.openForReading(path);
    QByteArray bytes;
    std::array<char, 16384> buffer{};
    while (const std::int64_t got = reader->read(buffer.data(), buffer.size()))
        bytes.append(buffer.data(), got);
    return bytes;
}

} // namespace

std::optional<QCursor> loadDragPointer(FileSystem& fileSystem, const QString& path)
{
    QPixmap picture;
    try {
        if (!picture.loadFromData(readWhole(fileSystem, path), "ICO"))
            return std::nullopt;
    } catch (const Failure&) {
        return std::nullopt;
    }
    // An icon has no hot spot of its own; the system takes its centre, as QCursor does.
    return QCursor(picture);
}

} // namespace glyphtally
