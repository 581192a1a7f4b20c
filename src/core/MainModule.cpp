/*
 * Small helpers over the file-system and settings seams. Existence and directory tests turn any
 * exception into false. Paths are joined with the native separator, and the code page comes from
 * setting "CodePage", defaulting to AnsiCodePage::DefaultName.
 */
#include "MainModule.h"

#include "platform/AnsiCodePage.h"
#include "platform/seams/FileSystem.h"
#include "platform/seams/SettingsStore.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace glyphtally {

bool FileExists(FileSystem& fileSystem, const QString& path)
{
    try {
        // Existence is judged by whether the modification time can be read, so a path whose time
        // cannot be read counts as missing.
        return fileSystem.canReadModificationTime(path);
    } catch (...) {
        return false;
    }
}

bool IsDirectory(FileSystem& fileSystem, const QString& path)
{
    try {
        return (fileSystem.attributes(path) & attributes::Directory) != 0;
    } catch (...) {
        return false;
    }
}

QString JoinPath(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

AnsiCodePage configuredCodePage(SettingsStore& settings)
{
    return AnsiCodePage(settings.read(u"CodePage"_s, QString::fromUtf16(AnsiCodePage::DefaultName)));
}

} // namespace glyphtally
