#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryFile;

namespace glyphtally {

class FileSystem;

// Why the output could not be written, the file named.
struct OutputFailure
{
    QString message;
};

// Where the counter's output goes: standard output, or a file. Every failure is an
// OutputFailure.
class CountOutput
{
public:
    virtual ~CountOutput() = default;
    void write(const QByteArray& bytes);
    // Delivers everything written; until then a regular file stays as it was.
    void commit();

    // Written as it comes: standard output, or the file (a regular one is replaced only at
    // commit).
    static std::unique_ptr<CountOutput> streamed(FileSystem& fileSystem, const std::optional<QString>& file);
    // Nothing delivered unless committed: a regular file is written beside its old self and
    // put in its place at commit; standard output and any other stream (a terminal, a pipe,
    // a device) get the bytes only at commit, which keeps them meanwhile (see HeldBytes).
    static std::unique_ptr<CountOutput> heldBack(FileSystem& fileSystem, const std::optional<QString>& file);

protected:
    // The file, or empty for standard output.
    explicit CountOutput(QString name) : name_(std::move(name)) {}
    // Throw Failure.
    virtual void writeBytes(const QByteArray& bytes) = 0;
    virtual void commitBytes() = 0;

private:
    template <typename Work> void naming(Work&& work);

    QString name_;
};

// Standard output written and flushed; a failure (Failure) says why, as "cannot write to
// standard output: No space left on device".
void writeToStandardOutput(QByteArrayView bytes);
void flushStandardOutput();

// Bytes kept for later: in memory up to a few MiB, beyond that in an unnamed temporary file
// (in TMPDIR), so that however long the output, memory stays flat.
class HeldBytes
{
public:
    HeldBytes();
    ~HeldBytes();
    HeldBytes(const HeldBytes&) = delete;
    HeldBytes& operator=(const HeldBytes&) = delete;

    void append(const QByteArray& bytes); // throws Failure
    // Hands everything appended to write, a piece at a time. Throws Failure.
    void replay(const std::function<void(const QByteArray&)>& write);

private:
    static constexpr qsizetype MemoryLimit = qsizetype(4) << 20;

    QByteArray memory_;
    std::unique_ptr<QTemporaryFile> file_;
};

} // namespace glyphtally
