/*
 * Path helpers over the FileSystem seam; both checks turn any exception the seam throws into
 * false.
 */
#include "PathChecks.h"

#include "platform/seams/FileSystem.h"

#include <QDir>

namespace glyphtally {

bool fileExists(FileSystem& fileSystem, const QString& path)
{
    try {
        // A path whose modification time cannot be read counts as absent.
        return fileSystem.canReadModificationTime(path);
    } catch (...) {
        return false;
    }
}

bool isDirectory(FileSystem& fileSystem, const QString& path)
{
    try {
        return (fileSystem.attributes(path) & attributes::Directory) != 0;
    } catch (...) {
        return false;
    }
}

QString joinPath(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

} // namespace glyphtally
