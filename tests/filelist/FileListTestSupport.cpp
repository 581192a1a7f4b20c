/*
 * Helpers for file-list tests: they point config lookups at a per-object temporary folder, write
 * and lock test files under a root, build absolute paths, and hand the fake services a chosen
 * settings store.
 */
#include "FileListTestSupport.h"

#include "fakes/TestServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace glyphtally {

OwnConfigHome::OwnConfigHome()
{
    // The folder path goes into XDG_CONFIG_HOME, so settings files land inside it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
}

QString OwnConfigHome::iniFile() const
{
    return folder.path() + u"/Marlowind.ini"_s;
}

void makeFiles(const QString& root, const QStringList& relativePaths, const QByteArray& content)
{
    for (const QString& relative : relativePaths) {
        const QString path = root + u'/' + relative;
        // mkpath makes any missing parent folders, so relative paths may nest; a failed check
        // returns early and skips the remaining files.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
        file.write(content);
    }
}

void makeReadOnly(const QString& path)
{
    // Only read bits are set, so owner, group and others all lose write access.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

Services servicesWith(TestServices& fakes, SettingsStore& settings)
{
    Services base = fakes.services();
    // Every service is copied from the fakes except settings, which becomes the given store.
    return Services{base.messages,   base.inputBox,     base.fileDialogs,        base.folderBrowser,
                    base.clipboard,  base.shell,        base.eventLoop,          settings,
                    base.fileSystem, base.spreadsheet,  base.makeDocumentReader, base.random,
                    base.endProgram, base.programFolder};
}

QStringList under(const QString& root, const QStringList& relativePaths)
{
    QStringList paths;
    // This joins with the native separator, whereas makeFiles joins with '/'.
    for (const QString& relative : relativePaths)
        paths << root + QDir::separator() + relative;
    return paths;
}

} // namespace glyphtally
