#pragma once

#include "CharacterTally.h"
#include "CountMode.h"
#include "FileTallies.h"
#include "FrequencyTable.h"
#include "platform/FailureRecord.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace glyphtally {

class DocumentReader;
class FileSystem;
class InputSource;
class TextEncodingRule;

// A file of a count, in list order, and why it could not be read, if so (it then counts as
// an empty text).
struct CountedFile
{
    QString path;
    std::optional<FailureRecord> unreadable;
    int number = 0; // 1-based position in the list; 0 where a partial count does not tell it
};

// What a count run tells as it goes, on the thread that runs it and in list order. A failure
// thrown by any of these stops the run and travels on.
class CountRunObserver
{
public:
    virtual ~CountRunObserver() = default;
    // The run reached the file: on one thread before it is read, on several once every file
    // before it has been handed on. An entry the list no longer had is read as an empty
    // path, and entryFailure says why.
    virtual void fileStarted(int /*number*/, const QString& /*path*/,
                             const std::optional<FailureRecord>& /*entryFailure*/)
    {}
    // The file is counted. Its tally is given only to a run that hands tallies on.
    virtual void fileCounted(const CountedFile& /*file*/, const CharacterTally* /*tally*/) {}
    // An ordered table: in separate counts one file's (file is its path), right after that
    // file is counted; in one count the table of all the files, at the end (file is empty).
    virtual void tableOrdered(const FrequencyTable& /*table*/, const QString& /*file*/) {}
    // With CountRunOptions::writeRows, in separate counts: a file's rows as text, in place
    // of its table.
    virtual void rowsWritten(const QString& /*rows*/) {}
    // A table could not be made ("Overflow"): the count as a whole has failed, in separate
    // counts at this file. The run goes on, so that every file it fails at is told.
    virtual void countFailed(const FailureRecord& /*failure*/) {}
};

struct CountRunOptions
{
    CountRunKind kind = CountRunKind::TextFiles;
    CountMode mode = CountMode::OneCountForAllFiles;
    FileSystem& fileSystem;
    // Text files: how they are decoded, looked up once for the whole run; or why no rule
    // could be found, which every text file then fails with.
    std::shared_ptr<const TextEncodingRule> encoding = {};
    std::exception_ptr encodingFailure = {};
    // Documents: a fresh reader for each, called on the counting threads.
    std::function<std::unique_ptr<DocumentReader>()> makeReader = {};
    // Threads that count at once (see FileTallyOptions).
    int jobs = 1;
    std::int64_t rangeBytes = std::int64_t(8) << 20;
    // False: each file's tally is handed on with it, and no table is made (a partial count
    // carries tallies, not rows).
    bool ordersTables = true;
    // Separate counts: each file's rows written as text on the thread that counted it.
    FileRowsWriter writeRows = {};
};

// Tallies in list order made into ordered tables for an observer: each file's at once in
// separate counts, the merge of them all at the end in one count. A count run makes its
// tables so, and so does a merge of partial counts, from the tallies they carry.
class TableOrdering
{
public:
    TableOrdering(CountMode mode, CharacterTally emptyTally, CountRunObserver& observer);

    // The tally of file (in one count, of files up to it), after those before it.
    void addTally(const CharacterTally& tally, const QString& file);
    // After the last tally.
    void finish();

private:
    void order(const CharacterTally& tally, const QString& file);

    CountMode mode_;
    CharacterTally runTally_;
    CountRunObserver& observer_;
};

// One count of a list of files, as both the window and the headless counter run it: reads
// every entry the source has when the run starts, in text or documents, on one or several
// threads, and tells the observer of each file and of the ordered tables.
class CountRun
{
public:
    explicit CountRun(CountRunOptions options) : options_(std::move(options)) {}

    void run(InputSource& source, CountRunObserver& observer) const;

private:
    CountRunOptions options_;
};

} // namespace glyphtally
