#include "FileTallies.h"

#include "TextFileReader.h"
#include "core/HandlerTrap.h"
#include "documents/DocumentReader.h"
#include "platform/Failure.h"

namespace glyphtally {

namespace {

// Each chunk of a text file is joined to the next with CR, LF and a space; the line breaks
// never reach the counter, so of the joint only the space is counted.
constexpr char16_t ChunkJointSpace = u' ';

void tallyDocument(const FileTallyOptions& options, const QString& path, CharacterTally& tally)
{
    const std::unique_ptr<DocumentReader> reader = options.makeReader ? options.makeReader() : nullptr;
    if (!reader)
        throw Failure::cannotCreateObject();
    tally.add(reader->readDocument(path));
}

// The whole file on this thread, a failure kept as the run keeps it.
void tallyWholeFile(const FileTallyOptions& options, FileTally& file)
{
    file.tally.reset();
    file.failure.reset();
    try {
        if (options.kind == CountRunKind::Documents)
            tallyDocument(options, file.path, file.tally);
        else
            tallyTextFile(options.fileSystem, *options.encoding, file.path, file.tally);
    } catch (...) {
        file.failure = HandlerTrap::describeCurrentFailure();
        file.tally.reset();
        if (options.kind == CountRunKind::TextFiles)
            tallyUnreadableTextFile(file.tally);
    }
}

} // namespace

CharacterTally emptyTallyFor(CountRunKind kind)
{
    if (kind == CountRunKind::Documents)
        return CharacterTally{u'\r', u'\n', u'\a'};
    return CharacterTally{u'\r', u'\n'};
}

void tallyTextFile(FileSystem& fileSystem, const TextEncodingRule& encoding, const QString& path, CharacterTally& tally,
                   const std::function<void()>& afterChunk)
{
    tally.reset();
    readTextFileChunks(
        fileSystem, encoding, path,
        [&](const TextChunk& chunk) {
            chunk.addTo(tally);
            tally.addRun(ChunkJointSpace, 1);
            if (afterChunk)
                afterChunk();
        },
        [&] { tally.reset(); });
}

void tallyUnreadableTextFile(CharacterTally& tally)
{
    tally.reset();
    tally.addRun(ChunkJointSpace, 1);
}

void tallyFiles(const FileTallyOptions& options, const QStringList& paths,
                const std::function<void(FileTally&)>& onFile)
{
    FileTally file{0, {}, emptyTallyFor(options.kind), {}};
    for (qsizetype k = 0; k < paths.size(); ++k) {
        file.number = static_cast<int>(k + 1);
        file.path = paths[k];
        tallyWholeFile(options, file);
        onFile(file);
    }
}

} // namespace glyphtally
