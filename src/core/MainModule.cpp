#include "MainModule.h"

#include "platform/AnsiCodePage.h"
#include "platform/seams/FileSystem.h"
#include "platform/seams/SettingsStore.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

bool FileExists(FileSystem& fileSystem, const QString& path)
{
    try {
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

AnsiCodePage configuredCodePage(SettingsStore& settings)
{
    return AnsiCodePage(settings.read(u"CodePage"_s, QString::fromUtf16(AnsiCodePage::DefaultName)));
}

} // namespace glyphtally
