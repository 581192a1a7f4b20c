#pragma once

#include "CharacterTally.h"
#include "FrequencyTable.h"
#include "InputSource.h"
#include "platform/FailureRecord.h"
#include "platform/seams/FileSystem.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace glyphtally {

class DocumentReader;
class TextEncodingRule;

// What a count run reads: text files, or word-processor documents through a reader.
enum class CountRunKind { TextFiles, Documents };

// An empty tally that leaves out what a run of that kind takes out of the counted text:
// line breaks, and for documents also the cell-end bell.
CharacterTally emptyTallyFor(CountRunKind kind);

// Tallies one text file as the text run counts it: each chunk followed by the space that
// joins it to the next (the joint's line breaks are never counted). afterChunk, if any, is
// called after each chunk; opened, if any, is the file already opened for reading. Throws
// the file's failure; what tally holds is void then.
void tallyTextFile(FileSystem& fileSystem, const TextEncodingRule& encoding, const QString& path, CharacterTally& tally,
                   const std::function<void()>& afterChunk = {}, std::unique_ptr<ByteReader> opened = {});
// A text file that cannot be read counts as an empty one: one empty chunk and its joint.
void tallyUnreadableTextFile(CharacterTally& tally);

// A file's ordered table for separate counts (and with FileTallyOptions::writeRows its rows as
// text), or why it could not be made ("Overflow").
struct FileRows
{
    FrequencyTable table;
    QString text;
    std::optional<FailureRecord> failure;
};

// Appends the rows of a file's ordered table to text (see FileTallyOptions::writeRows).
using FileRowsWriter = std::function<void(const FrequencyTable& table, const QString& path, QString& text)>;

struct FileTally
{
    int number = 0; // 1-based position in the list
    QString path;
    // Exactly the tally the window's run makes of this file; an unreadable file is tallied
    // as the run counts it (see tallyUnreadableTextFile; an empty text for a document).
    CharacterTally tally;
    // Why the file could not be read (with the description the error box would show), if so.
    std::optional<FailureRecord> failure;
    // Why the entry could not be taken from the list (it was read as an empty path), if so.
    std::optional<FailureRecord> entryFailure;
    // With FileTallyOptions::orderTables or writeRows: the file's table for separate counts.
    std::optional<FileRows> rows;
};

struct FileTallyOptions
{
    CountRunKind kind = CountRunKind::TextFiles;
    FileSystem& fileSystem;
    // Text files: how they are decoded, looked up once for the whole run.
    const TextEncodingRule* encoding = nullptr;
    // Documents: a fresh reader, called once for each document and never shared between
    // threads. A null reader fails the document as the window's run does.
    std::function<std::unique_ptr<DocumentReader>()> makeReader;
    // 1: everything on the calling thread. More: files counted at once, and a large text
    // file split into ranges of rangeBytes counted at once.
    int jobs = 1;
    // Rounded up to a whole number of chunks; small values are for tests.
    std::int64_t rangeBytes = std::int64_t(8) << 20;
    // Each file's table for separate counts is ordered on the thread that counted the file
    // (so on several threads at once), and the calling thread only hands it on.
    bool orderTables = false;
    // If given, each file's rows are also written as text by this, on that same thread.
    FileRowsWriter writeRows = {};
    // Text files: why no encoding rule could be found, which every file then fails with.
    std::exception_ptr encodingFailure = {};
};

// Tallies the entries of source with up to options.jobs threads and hands each file's tally
// to onFile on the calling thread, in list order, as soon as it and every file before it are
// done. Before that, onReached is told of each file on the calling thread, in list order,
// when the run reaches it: on one thread before it is read, on several once every file
// before it has been handed on (its number, path and entry failure are set). Each entry is
// asked of source on the calling thread, before the file is read. The FileTally is reused
// once onFile returns: keep what is needed (copying or moving the tally out is fine). Only a
// few tallies per thread exist at once, so memory stays flat however long the list. A
// failure thrown by onReached or onFile stops the run and travels on.
void tallyFiles(const FileTallyOptions& options, InputSource& source,
                const std::function<void(const FileTally&)>& onReached, const std::function<void(FileTally&)>& onFile);
// The same over a fixed list, with nothing told when a file is reached.
void tallyFiles(const FileTallyOptions& options, const QStringList& paths,
                const std::function<void(FileTally&)>& onFile);

} // namespace glyphtally
