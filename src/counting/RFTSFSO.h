#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>

namespace glyphtally {

class AnsiCodePage;
class CharacterTally;
class FileSystem;

// A text file is read in chunks of this many characters; only the last may be shorter.
inline constexpr qsizetype TextChunkLength = 65536;

// One chunk of a text file's text. On a single-byte code page it is the file's bytes with
// the page's table (one character a byte), so that a tally can count bytes; on other
// pages it is the decoded text.
class TextChunk
{
public:
    using ByteTable = std::array<char16_t, 256>;

    TextChunk(QByteArrayView bytes, const ByteTable& table) : bytes_(bytes), table_(&table) {}
    explicit TextChunk(QStringView text) : text_(text) {}

    QString toString() const;
    void addTo(CharacterTally& tally) const;

private:
    QByteArrayView bytes_;
    const ByteTable* table_ = nullptr;
    QStringView text_;
};

// Hands the chunks of a text file to onChunk one by one, never holding more than one: the
// file's bytes decoded in the code page, no byte-order mark or other encoding recognised,
// line breaks kept. An empty file gives one empty chunk. Throws Failure 53 (no such
// file), 75 (a folder), 70 (access denied) or the failure of a read.
void ReadTextFileChunks(FileSystem& fileSystem, const AnsiCodePage& codePage, const QString& path,
                        const std::function<void(const TextChunk&)>& onChunk);

// The whole text of a text file as its chunks.
QStringList ReadTextFile(FileSystem& fileSystem, const AnsiCodePage& codePage, const QString& path);

} // namespace glyphtally
