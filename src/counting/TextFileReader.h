#pragma once

#include "platform/ByteTable.h"
#include "platform/seams/FileSystem.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace glyphtally {

class CharacterTally;
class TextEncodingRule;

// A text file is read in chunks of this many characters; only the last may be shorter.
// A file read as UTF-8 comes in chunks of up to this many bytes instead, each ending with
// a whole character (the chunks' joints are never seen in the counts).
inline constexpr qsizetype TextChunkLength = 65536;

// One chunk of a text file's text: the file's bytes in a single-byte page with the page's
// table (one character a byte), so that a tally can count bytes; bytes that should be
// UTF-8, checked as they are counted; or the decoded text.
class TextChunk
{
public:
    TextChunk(QByteArrayView bytes, const ByteTable& table) : bytes_(bytes), table_(&table) {}
    explicit TextChunk(QStringView text) : text_(text) {}
    static TextChunk utf8(QByteArrayView bytes)
    {
        TextChunk chunk{QStringView()};
        chunk.bytes_ = bytes;
        chunk.utf8_ = true;
        return chunk;
    }

    QString toString() const;
    void addTo(CharacterTally& tally) const;
    // False once toString() or addTo() found that bytes meant as UTF-8 are not.
    bool isValid() const { return valid_; }

private:
    QByteArrayView bytes_;
    const ByteTable* table_ = nullptr;
    bool utf8_ = false;
    mutable bool valid_ = true;
    QStringView text_;
};

// Hands the chunks of a text file to onChunk one by one, never holding more than one,
// decoded as the rule says, line breaks kept. A file that turns out not to be UTF-8 part
// way through is read again from its start in the fallback page: onRestart is told first,
// and the chunks handed on before are void. An empty file gives one empty chunk. Throws
// Failure 53 (no such file), 75 (a folder), 70 (access denied) or the failure of a read.
// opened, if any, is the file already opened for reading by the caller.
void readTextFileChunks(FileSystem& fileSystem, const TextEncodingRule& rule, const QString& path,
                        const std::function<void(const TextChunk&)>& onChunk, const std::function<void()>& onRestart,
                        std::unique_ptr<ByteReader> opened = {});

// How the chunks of a large text file can be read in ranges at once: where every byte is a
// character of a single-byte page, or where the file may be UTF-8 (then valid only if every
// range is, else the file is read in its fallback page). Marked files and multi-byte pages
// are read whole.
enum class TextRanges { None, SingleByte, Utf8 };
// Looks at the file's first bytes when the rule reads by content. Throws as readTextFileChunks.
TextRanges textRangesOf(FileSystem& fileSystem, const TextEncodingRule& rule, const QString& path);

// Hands on the chunks readTextFileChunks hands for the file's bytes from start (a whole
// number of chunks into the file) up to end, or to the file's end when there is none, with
// the same joints: UTF-8 ranges meet at the character that straddles end, which belongs to
// this range. False when the bytes are not UTF-8 (never for SingleByte); throws as
// readTextFileChunks.
bool readTextFileRange(FileSystem& fileSystem, const TextEncodingRule& rule, TextRanges ranges, const QString& path,
                       std::int64_t start, std::optional<std::int64_t> end,
                       const std::function<void(const TextChunk&)>& onChunk);

} // namespace glyphtally
