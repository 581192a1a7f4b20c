#pragma once

#include "platform/AnsiCodePage.h"

#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace glyphtally {

class ByteWriter;
class FileSystem;

// The results text file while it is written, in the ANSI code page. The old file under the
// name is replaced only when every line has been written and the file is closed, so a failure
// part of the way never leaves it half-written. Until it is opened, every write fails, as
// writing to a file number that was never opened does.
class ResultsTextFile
{
public:
    ResultsTextFile();
    ~ResultsTextFile();
    ResultsTextFile(const ResultsTextFile&) = delete;
    ResultsTextFile& operator=(const ResultsTextFile&) = delete;

    // Throws Failure when the file cannot be created.
    void open(FileSystem& fileSystem, const AnsiCodePage& codePage, const QString& name);
    // Characters the code page cannot hold are written as "?". Throws Failure.
    void writeLine(const QString& line);
    // Replaces the old file with the lines written. After a failed write the old file stays
    // as it was and that failure is raised again, so the user learns that nothing was saved.
    // Closing a file that is not open does nothing.
    void close();

private:
    std::unique_ptr<ByteWriter> writer_;
    std::optional<AnsiCodePage> codePage_;
    // One encoder for the whole file, so a byte-order mark comes once, at its start.
    std::unique_ptr<AnsiCodePage::StreamEncoder> encoder_;
    std::exception_ptr firstWriteFailure_;
};

} // namespace glyphtally
