/*
 * Writes the count's rows either straight to their target or held back until the count is done.
 * CountOutput::naming turns each failure into an OutputFailure with the output's name in front,
 * exactly once. heldBack decides: a path that is a regular file or folder, or has nothing there
 * yet, is opened at once through createFile. Standard output and streams such as FIFOs get
 * HeldOutput, which keeps the bytes in memory up to MemoryLimit and then in a temporary file, and
 * replays them to the newly opened target at commit.
 */
#include "CountOutput.h"

#include "platform/Failure.h"
#include "platform/FailureRecord.h"
#include "platform/seams/FileSystem.h"

#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

class StandardOutput final : public CountOutput
{
public:
    // With an empty name, failures are told without a prefix.
    StandardOutput() : CountOutput(QString()) {}
    void writeBytes(const QByteArray& bytes) override { writeToStandardOutput(bytes); }
    void commitBytes() override { flushStandardOutput(); }
};

class FileOutput final : public CountOutput
{
public:
    FileOutput(const QString& name, std::unique_ptr<ByteWriter> writer) : CountOutput(name), writer_(std::move(writer))
    {}
    void writeBytes(const QByteArray& bytes) override { writer_->write(bytes); }
    void commitBytes() override { writer_->commit(); }

private:
    std::unique_ptr<ByteWriter> writer_;
};

// The bytes wait until commit, and only then is the target opened (a pipe's reader may
// still be starting while the count runs).
class HeldOutput final : public CountOutput
{
public:
    HeldOutput(const std::optional<QString>& name, std::function<std::unique_ptr<CountOutput>()> open)
        : CountOutput(name.value_or(QString())), open_(std::move(open))
    {}
    void writeBytes(const QByteArray& bytes) override { held_.append(bytes); }
    // The target's own failures come already named.
    void commitBytes() override
    {
        const std::unique_ptr<CountOutput> target = open_();
        // The target is opened only here, after the count, and its own write and commit already
        // throw named OutputFailures.
        held_.replay([&target](const QByteArray& bytes) { target->write(bytes); });
        target->commit();
    }

private:
    std::function<std::unique_ptr<CountOutput>()> open_;
    HeldBytes held_;
};

// A path where a replacing file cannot be made: a device, a FIFO, a socket.
bool isStream(FileSystem& fileSystem, const QString& path)
{
    try {
        // A path that is neither a regular file nor a folder is a stream. A path that does not
        // exist makes attributes throw and is treated as a file to create.
        return (fileSystem.attributes(path) & (attributes::Archive | attributes::Directory)) == 0;
    } catch (...) {
        return false; // nothing there yet
    }
}

// The reason comes from the system, as the shell's own tools tell it.
Failure cannotWriteToStandardOutput(int error)
{
    // Keeps the error number that Failure::fromErrno gives and uses strerror's wording as the
    // text.
    return Failure(Failure::fromErrno(error).number(),
                   u"cannot write to standard output: "_s + QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

void writeToStandardOutput(QByteArrayView bytes)
{
    // A short write is a failure, and errno holds its cause.
    if (std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size()))
        throw cannotWriteToStandardOutput(errno);
}

void flushStandardOutput()
{
    // ferror also catches an error left by an earlier buffered write that fwrite did not report.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw cannotWriteToStandardOutput(errno);
}

template <typename Work> void CountOutput::naming(Work&& work)
{
    try {
        work();
    } catch (const OutputFailure&) {
        throw;
    } catch (...) {
        const QString description = describeCurrentFailure();
        // For example, the name "out.txt" and the description "disk full" give "out.txt: disk
        // full".
        throw OutputFailure{name_.isEmpty() ? description : name_ + u": "_s + description};
    }
}

void CountOutput::write(const QByteArray& bytes)
{
    naming([&] { writeBytes(bytes); });
}

void CountOutput::commit()
{
    naming([&] { commitBytes(); });
}

std::unique_ptr<CountOutput> CountOutput::streamed(FileSystem& fileSystem, const std::optional<QString>& file)
{
    if (!file)
        return std::make_unique<StandardOutput>();
    try {
        return std::make_unique<FileOutput>(*file, fileSystem.createFile(*file));
    } catch (...) {
        // A failure to create the file is named here, because no CountOutput exists yet to name
        // it.
        throw OutputFailure{*file + u": "_s + describeCurrentFailure()};
    }
}

std::unique_ptr<CountOutput> CountOutput::heldBack(FileSystem& fileSystem, const std::optional<QString>& file)
{
    if (file && !isStream(fileSystem, *file))
        return streamed(fileSystem, file);
    return std::make_unique<HeldOutput>(file, [&fileSystem, file] { return streamed(fileSystem, file); });
}

HeldBytes::HeldBytes() = default;
HeldBytes::~HeldBytes() = default;

void HeldBytes::append(const QByteArray& bytes)
{
    // Bytes stay in memory while the total fits in MemoryLimit. With MemoryLimit - 10 bytes held,
    // a 20-byte append moves everything to the file. Once the file exists, every later append goes
    // there, which keeps the order.
    if (!file_ && memory_.size() + bytes.size() <= MemoryLimit) {
        memory_ += bytes;
        return;
    }
    if (!file_) {
        // On Linux the file never gets a name unless one is asked for.
        file_ = std::make_unique<QTemporaryFile>();
        if (!file_->open())
            throw Failure(errors::PathFileAccessError,
                          u"cannot make a temporary file for the output: "_s + file_->errorString());
        // The bytes held so far go to the file first, through a recursive append that now takes
        // the file branch; then the new bytes follow.
        append(std::exchange(memory_, {}));
    }
    if (file_->write(bytes) != bytes.size())
        throw Failure(errors::DiskFull, u"cannot keep the output in a temporary file: "_s + file_->errorString());
}

void HeldBytes::replay(const std::function<void(const QByteArray&)>& write)
{
    if (!file_) {
        if (!memory_.isEmpty())
            write(memory_);
        return;
    }
    // Qt's write buffer is flushed and the file rewound before it is read back.
    if (!file_->flush() || !file_->seek(0))
        throw Failure(errors::PathFileAccessError,
                      u"cannot read the output back from its temporary file: "_s + file_->errorString());
    for (;;) {
        // Reads back in 1 MiB pieces so memory stays bounded. An empty read ends the loop both at
        // the end and on an error, and atEnd tells the two apart.
        const QByteArray piece = file_->read(qint64(1) << 20);
        if (piece.isEmpty())
            break;
        write(piece);
    }
    if (!file_->atEnd())
        throw Failure(errors::PathFileAccessError,
                      u"cannot read the output back from its temporary file: "_s + file_->errorString());
}

} // namespace glyphtally
