/*
 * Serves every file-system call from the real POSIX file system unless a test has set up a fault.
 * Calls with a failure table look the path up first and throw the stored Failure. Attributes can
 * report overridden bits, read openings are counted, and a set writeFailure wraps each created
 * file's writer in one whose writes throw.
 */
#include "FaultyFileSystem.h"

namespace glyphtally {

namespace {

// The lookup is by exact key, so the path must be spelt just as the caller passes it.
void throwIfListed(const QHash<QString, Failure>& failures, const QString& path)
{
    const auto found = failures.constFind(path);
    if (found != failures.constEnd())
        throw *found;
}

class FailingWriter final : public ByteWriter
{
public:
    FailingWriter(std::unique_ptr<ByteWriter> real, Failure failure)
        : real_(std::move(real)), failure_(std::move(failure))
    {}
    void write(const QByteArray&) override { throw failure_; }
    void commit() override { real_->commit(); }

private:
    std::unique_ptr<ByteWriter> real_;
    Failure failure_;
};

} // namespace

int FaultyFileSystem::attributes(const QString& path)
{
    throwIfListed(attributeFailures, path);
    const auto overridden = attributeOverrides.constFind(path);
    return overridden != attributeOverrides.constEnd() ? *overridden : real_.attributes(path);
}

QStringList FaultyFileSystem::listSubFolders(const QString& folder)
{
    throwIfListed(subFolderFailures, folder);
    return real_.listSubFolders(folder);
}

std::unique_ptr<ByteReader> FaultyFileSystem::openForReading(const QString& path)
{
    // The opening is counted before the check, so refused openings count too.
    ++openingsForReading;
    throwIfListed(readFailures, path);
    return real_.openForReading(path);
}

std::unique_ptr<ByteWriter> FaultyFileSystem::createFile(const QString& path)
{
    throwIfListed(createFailures, path);
    auto writer = real_.createFile(path);
    if (writeFailure)
        return std::make_unique<FailingWriter>(std::move(writer), *writeFailure);
    return writer;
}

} // namespace glyphtally
