#include "PosixFileSystem.h"

#include "platform/Failure.h"
#include "platform/Wildcard.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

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

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

QString withSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

void sortIgnoringCase(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

// Visits the entries of a folder with the stat() of what each one names (links followed).
template <typename Visit>
int forEachEntry(const QString& folder, Visit visit)
{
    DIR* directory = opendir(encoded(folder).constData());
    if (!directory)
        return errno;
    const QString prefix = withSeparator(folder);
    while (const dirent* entry = readdir(directory)) {
        if (isDotOrDotDot(entry->d_name))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        struct stat info {};
        if (stat(encoded(prefix + name).constData(), &info) == 0)
            visit(name, info);
    }
    closedir(directory);
    return 0;
}

class FdReader final : public ByteReader
{
public:
    explicit FdReader(int fd) : fd_(fd) {}
    ~FdReader() override { ::close(fd_); }
    FdReader(const FdReader&) = delete;
    FdReader& operator=(const FdReader&) = delete;

    std::int64_t read(char* buffer, std::int64_t max) override
    {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, static_cast<size_t>(max));
            if (got >= 0)
                return got;
            if (errno != EINTR)
                throw Failure::fromErrno(errno);
        }
    }

private:
    int fd_;
};

class SaveFileWriter final : public ByteWriter
{
public:
    explicit SaveFileWriter(const QString& path) : file_(path)
    {
        // A writable file in a folder that takes no new files can only be written in place.
        file_.setDirectWriteFallback(true);
    }

    void open()
    {
        if (QFileInfo(file_.fileName()).isDir())
            throw Failure::pathFileAccessError();
        if (!file_.open(QIODevice::WriteOnly))
            throw failure();
    }
    void write(const QByteArray& bytes) override
    {
        if (file_.write(bytes) != bytes.size())
            throw failure();
    }
    void commit() override
    {
        // QSaveFile commits even when its buffered bytes could not be written (a full disk),
        // putting a short file in place of the old one; so they must reach the disk first.
        if (!file_.flush() || !file_.commit())
            throw failure();
    }

private:
    Failure failure() const
    {
        switch (file_.error()) {
        case QFileDevice::ResourceError:
            return Failure(61, u"Disk full"_s);
        case QFileDevice::PermissionsError:
            return Failure::permissionDenied();
        default:
            return Failure::pathFileAccessError();
        }
    }

    QSaveFile file_;
};

} // namespace

int PosixFileSystem::attributes(const QString& path)
{
    const QByteArray native = encoded(path);
    struct stat own {};
    if (lstat(native.constData(), &own) != 0)
        throw Failure::fromErrno(errno);
    int bits = 0;
    struct stat target = own;
    if (S_ISLNK(own.st_mode)) {
        bits |= attributes::ReparsePoint;
        if (stat(native.constData(), &target) != 0)
            target = own;
    }
    if (S_ISDIR(target.st_mode))
        bits |= attributes::Directory;
    else if (S_ISREG(target.st_mode))
        bits |= attributes::Archive;
    if (QFileInfo(path).fileName().startsWith(u'.'))
        bits |= attributes::Hidden;
    if (!(target.st_mode & S_IWUSR))
        bits |= attributes::ReadOnly;
    return bits;
}

bool PosixFileSystem::canReadModificationTime(const QString& path)
{
    struct stat info {};
    return !path.isEmpty() && stat(encoded(path).constData(), &info) == 0;
}

bool PosixFileSystem::probeOpenExisting(const QString& path)
{
    const int fd = ::open(encoded(path).constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool file = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    ::close(fd);
    return file;
}

QStringList PosixFileSystem::listFiles(const QString& folder, const QString& pattern)
{
    QStringList names;
    forEachEntry(folder, [&](const QString& name, const struct stat& info) {
        if (!S_ISDIR(info.st_mode) && wildcardMatches(pattern, name))
            names << name;
    });
    sortIgnoringCase(names);
    return names;
}

QStringList PosixFileSystem::listSubFolders(const QString& folder)
{
    QStringList names;
    const int error = forEachEntry(folder, [&](const QString& name, const struct stat& info) {
        if (S_ISDIR(info.st_mode))
            names << name;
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
    struct stat info {};
    if (stat(encoded(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return DirectoryIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::unique_ptr<ByteReader> PosixFileSystem::openForReading(const QString& path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Failure::fromErrno(errno);
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw Failure::pathFileAccessError();
    }
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_unique<FdReader>(fd);
}

std::unique_ptr<ByteWriter> PosixFileSystem::createFile(const QString& path)
{
    auto writer = std::make_unique<SaveFileWriter>(path);
    writer->open();
    return writer;
}

} // namespace glyphtally
