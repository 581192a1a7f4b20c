#include "CountInputs.h"

#include "CounterReport.h"
#include "filelist/FolderWalk.h"
#include "platform/PathChecks.h"
#include "platform/seams/FileSystem.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QDir::separator()))
        folder.chop(1);
    return folder;
}

// The files a walk finds, in order; its failures told as they come.
class CountedFolderFiles final : public FolderWalkObserver
{
public:
    CountedFolderFiles(QStringList& files, CounterReport& report) : files_(files), report_(report) {}
    void fileFound(const QString& path) override { files_ << path; }
    void stepFailed(const FolderWalkFailure& failure) override { report_.otherFailure(failure.failure.description); }

private:
    QStringList& files_;
    CounterReport& report_;
};

} // namespace

QStringList filesToCount(const QStringList& paths, FileSystem& fileSystem, const AnsiCodePage& codePage,
                         CounterReport& report)
{
    QStringList files;
    CountedFolderFiles walked(files, report);
    for (const QString& path : paths) {
        if (isDirectory(fileSystem, path))
            walkFolderTree(fileSystem, codePage, withoutTrailingSeparator(path), u"*.*"_s, walked);
        else
            files << path;
    }
    return files;
}

bool isRegularFile(FileSystem& fileSystem, const QString& path)
{
    try {
        return (fileSystem.attributes(path) & attributes::Archive) != 0;
    } catch (...) {
        return false;
    }
}

std::optional<QString> inputThatIsTheOutput(FileSystem& fileSystem, const QStringList& inputs, const QString& output)
{
    const std::optional<FileIdentity> target = fileSystem.fileIdentity(output);
    if (!target || !isRegularFile(fileSystem, output))
        return std::nullopt;
    for (const QString& input : inputs) {
        if (fileSystem.fileIdentity(input) == target)
            return input;
    }
    return std::nullopt;
}

} // namespace glyphtally
