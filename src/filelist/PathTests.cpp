/*
 * Answers the name and path tests for a folder walk and the file list, turning each failure the
 * file system throws into a plain answer. filesInFolder gives the folder one trailing separator
 * with withSeparator, joins it to each listed name and keeps only the names that isOpenableFile
 * accepts.
 */
#include "PathTests.h"

#include "platform/AnsiCodePage.h"
#include "platform/seams/FileSystem.h"

#include <QDir>

#include <algorithm>

namespace glyphtally {

bool nameHasBadCharacters(const QString& name, const AnsiCodePage& codePage)
{
    // Under UTF-8 every character can be named; only the control codes cannot.
    if (codePage.isUtf8())
        return std::any_of(name.begin(), name.end(), [](QChar character) { return character.unicode() < 32; });
    return std::any_of(name.begin(), name.end(), [&](QChar character) {
        const int code = codePage.code(character);
        // Outside UTF-8 the character's code in the page decides, so these ranges are page codes
        // rather than Unicode values.
        return code < 32 || (code >= 127 && code <= 159) || code == u'?';
    });
}

bool pathHasBadCharacters(FileSystem& fileSystem, const QString& path)
{
    try {
        // Only whether the read throws matters; the attributes themselves are dropped.
        fileSystem.attributes(path);
        return false;
    } catch (...) {
        return true;
    }
}

bool isOpenableFile(FileSystem& fileSystem, const QString& path)
{
    try {
        return fileSystem.probeOpenExisting(path);
    } catch (...) {
        return false;
    }
}

QStringList filesInFolder(FileSystem& fileSystem, const QString& folder, const QString& pattern)
{
    const QString prefix = withSeparator(folder);
    QStringList names = fileSystem.listFiles(prefix, pattern);
    names.removeIf([&](const QString& name) { return !isOpenableFile(fileSystem, prefix + name); });
    return names;
}

QString withSeparator(const QString& folder)
{
    return folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
}

} // namespace glyphtally
