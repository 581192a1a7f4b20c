/*
 * Writes result lines through a byte writer that replaces the old file only when it is committed.
 * open creates the writer and one stream encoder for the whole file, writeLine encodes each line
 * and writes it, and close flushes the encoder and commits. The first write failure is kept, so
 * close raises it again instead of committing.
 */
#include "ResultsTextFile.h"

#include "platform/Failure.h"
#include "platform/seams/FileSystem.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

Failure badFileNameOrNumber()
{
    return Failure(52, u"Bad file name or number"_s);
}

} // namespace

ResultsTextFile::ResultsTextFile() = default;
ResultsTextFile::~ResultsTextFile() = default;

void ResultsTextFile::open(FileSystem& fileSystem, const AnsiCodePage& codePage, const QString& name)
{
    // The old encoder is dropped before codePage_ is reassigned, since an encoder refers to the
    // stored page it was built from.
    encoder_.reset();
    writer_ = fileSystem.createFile(name);
    codePage_ = codePage;
    encoder_ = std::make_unique<AnsiCodePage::StreamEncoder>(*codePage_);
    // Clears a failure left by a previous file, so it cannot stop this file's commit.
    firstWriteFailure_ = nullptr;
}

void ResultsTextFile::writeLine(const QString& line)
{
    if (!writer_)
        throw badFileNameOrNumber();
    try {
        writer_->write(encoder_->encode(line));
    } catch (...) {
        // Only the first failure is kept for close to report; every failure is still thrown to the
        // caller.
        if (!firstWriteFailure_)
            firstWriteFailure_ = std::current_exception();
        throw;
    }
}

void ResultsTextFile::close()
{
    // Dropping an uncommitted writer leaves the old file untouched.
    const std::unique_ptr<ByteWriter> writer = std::move(writer_);
    if (!writer)
        return;
    if (firstWriteFailure_)
        std::rethrow_exception(firstWriteFailure_);
    // Empty text with last set flushes a pending unpaired surrogate before the commit.
    writer->write(encoder_->encode({}, true));
    writer->commit();
}

} // namespace glyphtally
