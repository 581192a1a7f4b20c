#pragma once

#include "platform/Failure.h"
#include "platform/native/PosixFileSystem.h"

#include <QHash>

#include <atomic>
#include <optional>

namespace glyphtally {

// The real file system, with failures injected per path for the faults a test cannot make
// with real files (tests run as root, so permission bits alone deny nothing).
class FaultyFileSystem final : public FileSystem
{
public:
    QHash<QString, Failure> attributeFailures;
    QHash<QString, Failure> readFailures;      // openForReading
    QHash<QString, Failure> subFolderFailures; // listSubFolders
    QHash<QString, Failure> createFailures;    // createFile
    std::optional<Failure> writeFailure;       // every write of a created file
    QHash<QString, int> attributeOverrides;    // attribute bits reported instead of the real ones
    std::atomic<int> openingsForReading = 0;   // openForReading calls, from any thread

    int attributes(const QString& path) override;
    bool canReadModificationTime(const QString& path) override { return real_.canReadModificationTime(path); }
    bool probeOpenExisting(const QString& path) override { return real_.probeOpenExisting(path); }
    QStringList listFiles(const QString& folder, const QString& pattern) override
    {
        return real_.listFiles(folder, pattern);
    }
    QStringList listSubFolders(const QString& folder) override;
    bool isRootFolder(const QString& path) override { return real_.isRootFolder(path); }
    std::optional<DirectoryIdentity> directoryIdentity(const QString& path) override
    {
        return real_.directoryIdentity(path);
    }
    std::optional<FileIdentity> fileIdentity(const QString& path) override { return real_.fileIdentity(path); }
    std::unique_ptr<ByteReader> openForReading(const QString& path) override;
    std::unique_ptr<ByteWriter> createFile(const QString& path) override;

private:
    PosixFileSystem real_;
};

} // namespace glyphtally
