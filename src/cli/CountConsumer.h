#pragma once

#include "CounterReport.h"
#include "counting/FileTallies.h"

#include <QString>

#include <optional>

namespace glyphtally {

class CharacterTally;

// A file of the count, in list order, and why it could not be read, if so.
struct CountedFile
{
    QString path;
    std::optional<FailureRecord> unreadable;
};

// Takes a count as it comes, in the order of the files: every file through addFile and,
// with separate counts, that file's tally right after it through addTally; with one count,
// tallies whose merge in order is the count (one a file as the engine counts, or one for
// all the files of a partial count), each after the files it covers.
class CountConsumer
{
public:
    virtual ~CountConsumer() = default;
    virtual void addFile(const CountedFile& file) = 0;
    virtual void addTally(const CharacterTally& tally) = 0;
    // A consumer that writes separate counts' rows may have each file's rows written as text
    // by the engine's threads, with this writer, and take them in place of its tally; only
    // a consumer that gives a writer is given any rows.
    virtual FileRowsWriter rowsWriter() const { return {}; }
    virtual void addRows(const FileRows&) {}
    // After the last file. Throws Failure when the output cannot be written.
    virtual void finish() = 0;
};

} // namespace glyphtally
