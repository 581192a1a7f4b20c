#pragma once

#include "CountConsumer.h"
#include "counting/CharacterTally.h"
#include "counting/CountMode.h"
#include "counting/FileTallies.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace glyphtally {

class ByteReader;
class CountOutput;
class FileSystem;

// How a partial count was made: what must be alike for partial counts to merge into what
// one count over all their files gives.
struct PartialCountKind
{
    CountRunKind run = CountRunKind::TextFiles;
    CountMode mode = CountMode::OneCountForAllFiles;
    QString codePage;            // the code page, which the rows are written in unless told otherwise
    bool readsByContent = false; // text files: each in its own encoding, else readingPage
    QString readingPage;         // text files: the one page or the fallback; documents: their 8-bit page

    friend bool operator==(const PartialCountKind&, const PartialCountKind&) = default;
    QString describe() const;
};

// Writes a count as a partial count (see docs/partial-format.md), record by record as it
// comes: with separate counts each file's tally as soon as it is counted, with one count the
// tally of all the files at the end.
class PartialCountWriter final : public CountConsumer
{
public:
    // Writes the header. Throws Failure when the output cannot be written.
    PartialCountWriter(const PartialCountKind& kind, CharacterTally emptyTally, CountOutput& output);

    void addFile(const CountedFile& file) override;
    void addTally(const CharacterTally& tally) override;
    void finish() override;

private:
    void writeRecord(char kind, const QByteArray& payload);

    CountMode mode_;
    CharacterTally runTally_;
    CountOutput& output_;
    std::uint64_t fileCount_ = 0;
};

// Why a partial count cannot be merged: its message names the file. A file that is not a
// partial count of this version, or not made like the others, is the command line's fault.
struct PartialCountError
{
    QString message;
    bool usage = false;
};

// Reads one partial count: the header first, then its files and tallies into a consumer.
// Every record is checked, so a damaged or truncated file is refused, not merged.
class PartialCountReader
{
public:
    // Opens the file and reads the header. Throws PartialCountError.
    PartialCountReader(FileSystem& fileSystem, const QString& path);
    ~PartialCountReader();
    PartialCountReader(const PartialCountReader&) = delete;
    PartialCountReader& operator=(const PartialCountReader&) = delete;

    const PartialCountKind& kind() const { return kind_; }

    // Hands the files and tallies to consumer in order, each tally restored into scratch (an
    // empty tally of the run's kind). Throws PartialCountError; what consumer got of this
    // file is then not to be used.
    void readCount(CountConsumer& consumer, CharacterTally& scratch);

private:
    struct Record
    {
        char kind;
        QByteArray payload;
    };
    Record readRecord();
    // size bytes, or fewer at the end of the file only when shortAllowed; else refuses.
    QByteArray readBytes(qsizetype size, bool shortAllowed = false);
    bool atEnd();
    // Reads on, keeping what is left in buffer_; false at the end of the file.
    bool fillBuffer();
    [[noreturn]] void refuse(const QString& why, bool usage = false) const;

    QString path_;
    std::unique_ptr<ByteReader> file_;
    QByteArray buffer_;
    qsizetype buffered_ = 0; // where the bytes not yet read start in buffer_
    PartialCountKind kind_;
};

} // namespace glyphtally
