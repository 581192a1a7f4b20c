#include "PosixFileSystem.h"

#include "platform/Failure.h"
#include "platform/Wildcard.h"
#include "platform/native/RemovedOnSignal.h"
#include "platform/native/StandardInput.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool isStandardInput(const QString& path)
{
    return path == QStringView(StandardInputPath);
}

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

char16_t foldedAscii(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

// Qt's case-insensitive comparison, the same answer with the ASCII stretch the names begin
// with compared here: folding each character through Qt's tables is most of the time a
// folder of many thousand names takes to sort. Qt goes on where a name leaves ASCII.
int compareIgnoringCase(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype k = 0;
    for (; k < common && a[k].unicode() < 0x80 && b[k].unicode() < 0x80; ++k) {
        const char16_t x = foldedAscii(a[k].unicode());
        const char16_t y = foldedAscii(b[k].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.sliced(k).compare(b.sliced(k), Qt::CaseInsensitive);
}

void sortIgnoringCase(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = compareIgnoringCase(a, b);
        return folded != 0 ? folded < 0 : a < b;
    });
}

// The type bits (S_IFREG, S_IFDIR, ...) of what an entry names, links followed; 0 when
// that cannot be told. The entry's own type saves a stat() for each file of a big tree.
mode_t typeOfEntry(DIR* directory, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_REG:
        return S_IFREG;
    case DT_DIR:
        return S_IFDIR;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat info
        {
        };
        return fstatat(dirfd(directory), entry.d_name, &info, 0) == 0 ? info.st_mode & S_IFMT : 0;
    }
    default:
        return S_IFIFO; // a FIFO, socket or device: neither a file nor a folder here
    }
}

// Visits the entries of a folder with the type of what each one names (links followed);
// entries whose type cannot be told (a broken link) are left out. Names come undecoded:
// a visitor decodes only those it keeps.
template <typename Visit> int forEachEntry(const QString& folder, Visit visit)
{
    DIR* directory = opendir(encoded(folder).constData());
    if (!directory)
        return errno;
    while (const dirent* entry = readdir(directory)) {
        if (isDotOrDotDot(entry->d_name))
            continue;
        if (const mode_t type = typeOfEntry(directory, *entry))
            visit(entry->d_name, type);
    }
    closedir(directory);
    return 0;
}

class FdReader final : public ByteReader
{
public:
    FdReader(int fd, std::optional<std::int64_t> regularFileSize) : fd_(fd), size_(regularFileSize) {}
    ~FdReader() override { ::close(fd_); }
    FdReader(const FdReader&) = delete;
    FdReader& operator=(const FdReader&) = delete;

    std::int64_t read(char* buffer, std::int64_t max) override
    {
        // A regular file read up to the size it had when opened is at its end, without a
        // call to find out: one call fewer for each small file.
        if (size_ && *size_ > 0 && position_ == *size_)
            return 0;
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, static_cast<size_t>(max));
            if (got >= 0) {
                position_ += got;
                return got;
            }
            if (errno != EINTR)
                throw Failure::fromErrno(errno);
        }
    }

    void skip(std::int64_t bytes) override
    {
        const off_t at = ::lseek(fd_, static_cast<off_t>(bytes), SEEK_CUR);
        if (at < 0)
            ByteReader::skip(bytes); // a pipe
        else
            position_ = at;
    }

    std::optional<std::int64_t> regularFileSize() const override { return size_; }

private:
    int fd_;
    std::optional<std::int64_t> size_;
    std::int64_t position_ = 0;
};

FileIdentity identityOf(const struct stat& info)
{
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Writes all of bytes to fd at its offset, or throws the failure of the write that stopped.
void writeAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw Failure::fromErrno(written < 0 ? errno : ENOSPC);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

// A failure to make a new file: a missing folder on the way is "Path not found".
Failure creationFailure(int error)
{
    return error == ENOENT || error == ENOTDIR ? Failure::pathNotFound() : Failure::fromErrno(error);
}

QByteArray temporaryNameBeside(const QByteArray& target)
{
    return target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
}

// Bytes gathered into large writes, so that a table of many short rows costs few calls.
class BufferedFdWriter : public ByteWriter
{
public:
    explicit BufferedFdWriter(int fd) : fd_(fd) {}
    ~BufferedFdWriter() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    BufferedFdWriter(const BufferedFdWriter&) = delete;
    BufferedFdWriter& operator=(const BufferedFdWriter&) = delete;

    void write(const QByteArray& bytes) override
    {
        pending_ += bytes;
        if (pending_.size() >= FlushSize)
            flush();
    }

protected:
    static constexpr qsizetype FlushSize = 1 << 16;

    void flush()
    {
        const QByteArray bytes = std::exchange(pending_, {});
        writeAll(fd_, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    void closeFile()
    {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR)
            throw Failure::fromErrno(errno);
    }
    int fd() const { return fd_; }

private:
    int fd_;
    QByteArray pending_;
};

// A device, a FIFO or an inherited descriptor, written into as a shell redirection does:
// the node stays what it is and the bytes go into it.
class StreamWriter final : public BufferedFdWriter
{
public:
    using BufferedFdWriter::BufferedFdWriter;

    void commit() override
    {
        flush();
        closeFile();
    }
};

// The new bytes go to a file beside the target that replaces it on commit, so the old file
// is whole until the new one is. Where the file system allows, the new file has no name
// (O_TMPFILE) until commit links it in under a temporary name and renames it over the
// target, so a run killed meanwhile leaves nothing behind; elsewhere its name is removed when
// the writer is dropped or the run is interrupted.
class ReplacingWriter final : public BufferedFdWriter
{
public:
    // temporary is the new file's name, or empty while it has none.
    ReplacingWriter(int fd, QByteArray target, QByteArray temporary)
        : BufferedFdWriter(fd), target_(std::move(target)), temporary_(std::move(temporary))
    {
        if (!temporary_.isEmpty())
            removedOnSignal_.emplace(temporary_);
    }
    ~ReplacingWriter() override
    {
        if (!committed_ && !temporary_.isEmpty())
            ::unlink(temporary_.constData());
    }
    ReplacingWriter(const ReplacingWriter&) = delete;
    ReplacingWriter& operator=(const ReplacingWriter&) = delete;

    void commit() override
    {
        flush();
        if (::fsync(fd()) != 0 && errno != EINVAL)
            throw Failure::fromErrno(errno);
        if (temporary_.isEmpty())
            linkBesideTarget();
        closeFile();
        if (::rename(temporary_.constData(), target_.constData()) != 0)
            throw Failure::fromErrno(errno);
        committed_ = true;
    }

private:
    void linkBesideTarget()
    {
        const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(fd());
        for (int attempt = 0;; ++attempt) {
            QByteArray name = temporaryNameBeside(target_);
            if (::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
                temporary_ = std::move(name);
                removedOnSignal_.emplace(temporary_);
                return;
            }
            if (errno != EEXIST || attempt == 100)
                throw Failure::fromErrno(errno);
        }
    }

    QByteArray target_;
    QByteArray temporary_;
    std::optional<RemovedOnSignal> removedOnSignal_;
    bool committed_ = false;
};

// A writable file in a folder that takes no new file can only be written in place. The new
// bytes are held until commit, which reserves the space for all of them first: when that
// fails the old bytes are as they were, and once it succeeds no write can run out of room.
class InPlaceWriter final : public ByteWriter
{
public:
    explicit InPlaceWriter(int fd) : fd_(fd) {}
    ~InPlaceWriter() override { ::close(fd_); }
    InPlaceWriter(const InPlaceWriter&) = delete;
    InPlaceWriter& operator=(const InPlaceWriter&) = delete;

    void write(const QByteArray& bytes) override { bytes_ += bytes; }
    void commit() override
    {
        const auto size = static_cast<off_t>(bytes_.size());
        reserve(size);
        if (::lseek(fd_, 0, SEEK_SET) != 0)
            throw Failure::fromErrno(errno);
        writeAll(fd_, bytes_.constData(), static_cast<std::size_t>(bytes_.size()));
        if (::ftruncate(fd_, size) != 0 || (::fsync(fd_) != 0 && errno != EINVAL))
            throw Failure::fromErrno(errno);
    }

private:
    void reserve(off_t size)
    {
        struct stat before
        {
        };
        if (size == 0 || ::fstat(fd_, &before) != 0)
            return;
        const int error = ::posix_fallocate(fd_, 0, size);
        if (error == 0)
            return;
        // A reservation that failed part of the way may have made the file longer.
        struct stat after
        {
        };
        if (::fstat(fd_, &after) == 0 && after.st_size != before.st_size)
            (void)::ftruncate(fd_, before.st_size);
        throw Failure::fromErrno(error);
    }

    int fd_;
    QByteArray bytes_;
};

// The descriptor a name like /dev/stdout or /proc/self/fd/3 stands for: writing there means
// writing into what this process was given, at its offset, not opening it anew.
std::optional<int> inheritedDescriptor(const QString& path)
{
    if (path == u"/dev/stdout"_s)
        return STDOUT_FILENO;
    if (path == u"/dev/stderr"_s)
        return STDERR_FILENO;
    for (const QString& prefix : {u"/dev/fd/"_s, u"/proc/self/fd/"_s}) {
        bool isNumber = false;
        const int fd = path.startsWith(prefix) ? path.mid(prefix.size()).toInt(&isNumber) : -1;
        if (isNumber && fd >= 0)
            return fd;
    }
    return std::nullopt;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// A new file without a name in the target's folder, or -1 where there can be none: the
// file system lacks O_TMPFILE, or /proc, through which it is linked in, is not there.
int unnamedFileBeside(const QByteArray& target)
{
    static const bool canLink = ::access("/proc/self/fd", X_OK) == 0;
    if (!canLink)
        return -1;
    return ::open(folderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// A new file beside the target with a name of its own, or -1 with the reason in errno.
int namedFileBeside(const QByteArray& target, QByteArray& name)
{
    for (int attempt = 0;; ++attempt) {
        name = temporaryNameBeside(target);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt == 100)
            return fd;
    }
}

// Null, with the reason in error, when no file can be made beside the target.
std::unique_ptr<ByteWriter> replacingWriter(const QByteArray& target, const struct stat* old, bool unnamed, int& error)
{
    QByteArray temporary;
    int fd = unnamed ? unnamedFileBeside(target) : -1;
    if (fd < 0)
        fd = namedFileBeside(target, temporary);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    if (old) {
        // The new file takes the place of the old one with its owner and permissions.
        (void)::fchown(fd, old->st_uid, old->st_gid);
        (void)::fchmod(fd, old->st_mode & 07777);
    }
    return std::make_unique<ReplacingWriter>(fd, target, std::move(temporary));
}

} // namespace

namespace {

// The classic bits of a path from its own entry and, for a link, what the link leads to.
int attributeBits(const QString& path, const struct stat& own, const struct stat& target)
{
    int bits = S_ISLNK(own.st_mode) ? attributes::ReparsePoint : 0;
    if (S_ISDIR(target.st_mode))
        bits |= attributes::Directory;
    else if (S_ISREG(target.st_mode))
        bits |= attributes::Archive;
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    if (nameStart < path.size() && path[nameStart] == u'.')
        bits |= attributes::Hidden;
    if (!(target.st_mode & S_IWUSR))
        bits |= attributes::ReadOnly;
    return bits;
}

} // namespace

int PosixFileSystem::attributes(const QString& path)
{
    // Standard input is read as a file, never walked as a folder.
    if (isStandardInput(path))
        return standardInputIsRegularFile() ? attributes::Archive : 0;
    const QByteArray native = encoded(path);
    struct stat own
    {
    };
    if (lstat(native.constData(), &own) != 0)
        throw Failure::fromErrno(errno);
    struct stat target = own;
    if (S_ISLNK(own.st_mode) && stat(native.constData(), &target) != 0)
        target = own;
    return attributeBits(path, own, target);
}

std::optional<int> PosixFileSystem::openableFileAttributes(const QString& path)
{
    // Anything but a link is seen the same by lstat() and stat(), so one call answers both
    // questions; where lstat() fails, stat() would too.
    struct stat own
    {
    };
    if (lstat(encoded(path).constData(), &own) != 0)
        return std::nullopt;
    if (S_ISLNK(own.st_mode))
        return FileSystem::openableFileAttributes(path);
    if (S_ISDIR(own.st_mode))
        return std::nullopt;
    return attributeBits(path, own, own);
}

bool PosixFileSystem::canReadModificationTime(const QString& path)
{
    struct stat info
    {
    };
    return !path.isEmpty() && stat(encoded(path).constData(), &info) == 0;
}

bool PosixFileSystem::probeOpenExisting(const QString& path)
{
    // Opening without reading succeeds exactly where stat() does (both need only the folders'
    // search permission), so one call says it.
    struct stat info
    {
    };
    return stat(encoded(path).constData(), &info) == 0 && !S_ISDIR(info.st_mode);
}

QStringList PosixFileSystem::listFiles(const QString& folder, const QString& pattern)
{
    QStringList names;
    forEachEntry(folder, [&](const char* entry, mode_t type) {
        if (!S_ISREG(type))
            return;
        QString name = QFile::decodeName(entry);
        if (wildcardMatches(pattern, name))
            names << std::move(name);
    });
    sortIgnoringCase(names);
    return names;
}

QStringList PosixFileSystem::listSubFolders(const QString& folder)
{
    QStringList names;
    const int error = forEachEntry(folder, [&](const char* entry, mode_t type) {
        if (S_ISDIR(type))
            names << QFile::decodeName(entry);
    });
    if (error == EACCES || error == EPERM)
        throw Failure::permissionDenied();
    if (error != 0)
        throw Failure::pathNotFound();
    sortIgnoringCase(names);
    return names;
}

bool PosixFileSystem::isRootFolder(const QString& path)
{
    return !path.isEmpty() && std::all_of(path.begin(), path.end(), [](QChar c) { return c == u'/'; });
}

std::optional<DirectoryIdentity> PosixFileSystem::directoryIdentity(const QString& path)
{
    struct stat info
    {
    };
    if (stat(encoded(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return identityOf(info);
}

std::optional<FileIdentity> PosixFileSystem::fileIdentity(const QString& path)
{
    if (isStandardInput(path))
        return standardInputIdentity();
    struct stat info
    {
    };
    if (stat(encoded(path).constData(), &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

std::unique_ptr<ByteReader> PosixFileSystem::openForReading(const QString& path)
{
    if (isStandardInput(path))
        return openStandardInput();
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Failure::fromErrno(errno);
    struct stat info
    {
    };
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw Failure::pathFileAccessError();
    }
    if (!S_ISREG(info.st_mode) || info.st_size > (1 << 16)) // a small file is read in one go anyway
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_unique<FdReader>(fd,
                                      S_ISREG(info.st_mode) ? std::optional<std::int64_t>(info.st_size) : std::nullopt);
}

std::unique_ptr<ByteWriter> PosixFileSystem::createFile(const QString& path)
{
    if (const std::optional<int> inherited = inheritedDescriptor(path)) {
        const int fd = ::fcntl(*inherited, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            throw Failure::fromErrno(errno);
        return std::make_unique<StreamWriter>(fd);
    }
    QByteArray target = encoded(path);
    struct stat old
    {
    };
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        throw Failure::pathFileAccessError();
    if (exists && !S_ISREG(old.st_mode)) {
        const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            throw Failure::fromErrno(errno);
        return std::make_unique<StreamWriter>(fd);
    }
    if (exists) {
        // A link is followed, so that the file it names gets the rows and the link stays.
        if (char* resolved = ::realpath(target.constData(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    int creationError = 0;
    if (auto writer = replacingWriter(target, exists ? &old : nullptr, newFiles_ == NewFiles::UnnamedWherePossible,
                                      creationError))
        return writer;
    if (!exists)
        throw creationFailure(creationError);
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throw Failure::fromErrno(errno);
    return std::make_unique<InPlaceWriter>(fd);
}

} // namespace glyphtally
