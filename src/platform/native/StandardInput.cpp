/*
 * Lets any number of readers read standard input from its first byte through one shared,
 * mutex-guarded StandardInputBytes. On first use, probe() decides whether input is a regular file.
 * A regular file is read in place with pread from the offset it stood at. Otherwise each chunk
 * taken from the stream is appended to a scratch file, so later readers replay it before reading
 * on. Each StandardInputReader holds only its own position, and errors are thrown as Failure.
 */
#include "StandardInput.h"

#include "platform/Failure.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glyphtally {

namespace {

std::optional<struct stat> standardInputStatus()
{
    struct stat info
    {
    };
    if (::fstat(STDIN_FILENO, &info) != 0)
        return std::nullopt;
    return info;
}

// A scratch file that nobody else can see and that goes with the process, however it ends.
int unnamedScratchFile()
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    // O_TMPFILE gives a file with no name at all; where it is refused, a mkostemp file is unlinked
    // at once, so only the descriptor keeps it alive.
    const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    QByteArray name = folder + "/glyphtally-input-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.constData());
    return named;
}

ssize_t retryingInterrupts(const auto& call)
{
    for (;;) {
        const ssize_t got = call();
        // Only EINTR repeats the call; any count, zero included, or any other error is returned as
        // it is.
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// The bytes of standard input by their place from its start, shared by all its readers.
class StandardInputBytes
{
public:
    // Up to max bytes from position on; 0 at the end. Throws Failure.
    std::int64_t readAt(std::int64_t position, char* buffer, std::int64_t max)
    {
        const std::lock_guard lock(mutex_);
        probe();
        // A regular file is read at an absolute offset: start_ plus the reader's position.
        if (regularSize_)
            return checked(retryingInterrupts(
                [&] { return ::pread(STDIN_FILENO, buffer, std::size_t(max), off_t(start_ + position)); }));
        // Kept bytes come from the spool, capped at what was kept: with kept_ 100, position 90 and
        // max 50, the read returns 10.
        if (position < kept_)
            return checked(retryingInterrupts([&] {
                return ::pread(spool_, buffer, std::size_t(std::min(max, kept_ - position)), off_t(position));
            }));
        if (ended_)
            return 0;
        // A reader at the end of what was kept reads on from the stream and keeps it.
        const std::int64_t got =
            checked(retryingInterrupts([&] { return ::read(STDIN_FILENO, buffer, std::size_t(max)); }));
        // End of stream is remembered, so a later reader past the kept bytes gets 0 without
        // touching the stream.
        if (got == 0) {
            ended_ = true;
            return 0;
        }
        keep(buffer, got);
        return got;
    }

    std::optional<std::int64_t> regularSize()
    {
        const std::lock_guard lock(mutex_);
        probe();
        return regularSize_;
    }

private:
    static std::int64_t checked(ssize_t got)
    {
        if (got < 0)
            throw Failure::fromErrno(errno);
        return got;
    }

    void probe()
    {
        if (probed_)
            return;
        // probed_ is set before the checks, so a failed fstat throws only once and later calls go
        // on as for a stream.
        probed_ = true;
        const std::optional<struct stat> info = standardInputStatus();
        if (!info)
            throw Failure::fromErrno(errno);
        const off_t start = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
        // A regular file whose offset cannot be read is handled as a stream; the size counts only
        // the bytes after the offset and is never below 0.
        if (S_ISREG(info->st_mode) && start >= 0) {
            start_ = start;
            regularSize_ = std::max<std::int64_t>(0, info->st_size - start);
        }
    }

    void keep(const char* bytes, std::int64_t size)
    {
        if (spool_ < 0 && (spool_ = unnamedScratchFile()) < 0)
            throw Failure(errors::PathFileAccessError,
                          QStringLiteral("cannot keep standard input in a temporary file: ") +
                              QString::fromLocal8Bit(std::strerror(errno)));
        for (std::int64_t written = 0; written < size;) {
            const ssize_t put = retryingInterrupts(
                [&] { return ::pwrite(spool_, bytes + written, std::size_t(size - written), off_t(kept_ + written)); });
            // A write that puts no bytes is taken as a full disk.
            if (put <= 0)
                throw Failure::fromErrno(put < 0 ? errno : ENOSPC);
            written += put;
        }
        // kept_ grows only after every byte is written, so readers never see a partly written
        // chunk as kept.
        kept_ += size;
    }

    std::mutex mutex_;
    bool probed_ = false;
    std::optional<std::int64_t> regularSize_; // set for a regular file, read in place
    off_t start_ = 0;
    int spool_ = -1; // everything read from a stream so far
    std::int64_t kept_ = 0;
    bool ended_ = false;
};

StandardInputBytes& standardInputBytes()
{
    static StandardInputBytes bytes;
    return bytes;
}

class StandardInputReader final : public ByteReader
{
public:
    explicit StandardInputReader(std::optional<std::int64_t> size) : size_(size) {}

    std::int64_t read(char* buffer, std::int64_t max) override
    {
        const std::int64_t got = standardInputBytes().readAt(position_, buffer, max);
        position_ += got;
        return got;
    }
    std::optional<std::int64_t> regularFileSize() const override { return size_; }
    void skip(std::int64_t bytes) override
    {
        // With a known size, skipping only moves the position, stopping at the end; for a stream,
        // ByteReader::skip is left to do it.
        if (size_)
            position_ = std::min(position_ + bytes, *size_);
        else
            ByteReader::skip(bytes);
    }

private:
    std::optional<std::int64_t> size_;
    std::int64_t position_ = 0;
};

} // namespace

std::unique_ptr<ByteReader> openStandardInput()
{
    // The size is fixed when the reader is opened, and the first call here also probes standard
    // input.
    return std::make_unique<StandardInputReader>(standardInputBytes().regularSize());
}

std::optional<FileIdentity> standardInputIdentity()
{
    const std::optional<struct stat> info = standardInputStatus();
    if (!info)
        return std::nullopt;
    // Device and inode together identify what standard input is open on.
    return FileIdentity{static_cast<std::uint64_t>(info->st_dev), static_cast<std::uint64_t>(info->st_ino)};
}

bool standardInputIsRegularFile()
{
    const std::optional<struct stat> info = standardInputStatus();
    return info && S_ISREG(info->st_mode);
}

bool standardInputIsTerminal()
{
    return ::isatty(STDIN_FILENO) == 1;
}

} // namespace glyphtally
