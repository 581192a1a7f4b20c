#pragma once

#include "platform/seams/FileSystem.h"

namespace glyphtally {

// Files and folders through POSIX calls, with the attribute bits mapped to the classic ones:
// 16 directory, 2 hidden (name begins with "."), 1 read-only (owner's write bit clear),
// 32 archive (a regular file), 1024 reparse point (a symbolic link); never 4 system.
class PosixFileSystem final : public FileSystem
{
public:
    // How createFile() makes the new file that replaces a regular one: without a name until it
    // is whole, where the file system allows it, so that nothing is left behind if the
    // process is killed; or always under a temporary name beside the target, removed if it
    // is interrupted (what a file system without O_TMPFILE gets).
    enum class NewFiles { UnnamedWherePossible, Named };
    explicit PosixFileSystem(NewFiles newFiles = NewFiles::UnnamedWherePossible) : newFiles_(newFiles) {}

    int attributes(const QString& path) override;
    std::optional<int> openableFileAttributes(const QString& path) override;
    bool canReadModificationTime(const QString& path) override;
    bool probeOpenExisting(const QString& path) override;
    QStringList listFiles(const QString& folder, const QString& pattern) override;
    QStringList listSubFolders(const QString& folder) override;
    bool isRootFolder(const QString& path) override;
    std::optional<DirectoryIdentity> directoryIdentity(const QString& path) override;
    std::optional<FileIdentity> fileIdentity(const QString& path) override;
    std::unique_ptr<ByteReader> openForReading(const QString& path) override;
    std::unique_ptr<ByteWriter> createFile(const QString& path) override;

private:
    NewFiles newFiles_;
};

} // namespace glyphtally
