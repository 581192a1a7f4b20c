#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

namespace glyphtally {

namespace attributes {
inline constexpr int ReadOnly = 1;
inline constexpr int Hidden = 2;
inline constexpr int System = 4;
inline constexpr int Directory = 16;
inline constexpr int Archive = 32;
inline constexpr int ReparsePoint = 1024;
} // namespace attributes

// The path that names standard input wherever a path may stand, as in most Unix tools.
inline constexpr char16_t StandardInputPath[] = u"-";

// Sequential reading of a file's bytes.
class ByteReader
{
public:
    virtual ~ByteReader() = default;
    // Up to max bytes into buffer; 0 at the end. Throws Failure on a read error.
    virtual std::int64_t read(char* buffer, std::int64_t max) = 0;
    // The size of a regular file when it was opened, so that it can be read in ranges at
    // once; none for anything else, or where ranges are not worth it.
    virtual std::optional<std::int64_t> regularFileSize() const { return std::nullopt; }
    // Passes over the next bytes (up to the end); throws Failure on a read error.
    virtual void skip(std::int64_t bytes)
    {
        char buffer[4096];
        while (bytes > 0) {
            const std::int64_t got = read(buffer, std::min<std::int64_t>(bytes, sizeof buffer));
            if (got == 0)
                return;
            bytes -= got;
        }
    }
};

// A file written whole or not at all: the target is replaced only by commit(). A target that
// is not a regular file (a device, a FIFO) is written into as it goes, as a shell would.
class ByteWriter
{
public:
    virtual ~ByteWriter() = default;
    virtual void write(const QByteArray& bytes) = 0; // throws Failure
    virtual void commit() = 0;                       // throws Failure; the old file stays on failure
};

// Identifies a real directory, so that a walk can visit each one once.
struct DirectoryIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const DirectoryIdentity&, const DirectoryIdentity&) = default;
};
// The same for any file: two names of one file, through links or other spellings, are one.
using FileIdentity = DirectoryIdentity;

class FileSystem
{
public:
    virtual ~FileSystem() = default;

    // The classic attribute bits of a path; throws Failure (53, 76, 70) when they cannot be read.
    virtual int attributes(const QString& path) = 0;
    // True when the path's last-modification time can be read.
    virtual bool canReadModificationTime(const QString& path) = 0;
    // Whether an existing non-directory could be opened without asking for read access.
    virtual bool probeOpenExisting(const QString& path) = 0;
    // The attributes of a path that probeOpenExisting() finds openable, none for any other;
    // throws as attributes() does. One call where a walk would make both for every file.
    virtual std::optional<int> openableFileAttributes(const QString& path)
    {
        bool openable = false;
        try {
            openable = probeOpenExisting(path);
        } catch (...) {
        }
        return openable ? std::optional<int>(attributes(path)) : std::nullopt;
    }
    // Names of the regular files of folder (links to them included) matching a wildcard
    // pattern ("*", "?", case ignored), hidden ones included, sorted by name ignoring case.
    // FIFOs, sockets and devices are left out: opening one may block or never end. None for
    // a folder that does not exist.
    virtual QStringList listFiles(const QString& folder, const QString& pattern) = 0;
    // Names of the sub-folders of folder, sorted by name ignoring case; throws Failure 70
    // when the listing is refused and 76 when the folder does not exist.
    virtual QStringList listSubFolders(const QString& folder) = 0;
    virtual bool isRootFolder(const QString& path) = 0;
    virtual std::optional<DirectoryIdentity> directoryIdentity(const QString& path) = 0;
    // None when nothing is there.
    virtual std::optional<FileIdentity> fileIdentity(const QString& path) = 0;

    // Throws Failure 53 (missing), 75 (a folder) or 70 (denied). StandardInputPath opens
    // standard input, from its first byte however often it is opened.
    virtual std::unique_ptr<ByteReader> openForReading(const QString& path) = 0;
    // Throws Failure when the file cannot be created.
    virtual std::unique_ptr<ByteWriter> createFile(const QString& path) = 0;
};

} // namespace glyphtally
