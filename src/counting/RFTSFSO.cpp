/*
 * Reads a text file through the file-system seam in chunks of TextChunkLength characters and hands
 * each to a callback. ReadTextFileChunks opens the file and picks a path by code page. A
 * single-byte page passes raw bytes with the page's table, so one byte is one character. A
 * multi-byte page streams the bytes through a decoder and cuts the decoded text into chunks. Each
 * chunk only views a buffer that the next read reuses, so it must be used before the callback
 * returns.
 */
#include "RFTSFSO.h"

#include "CharacterTally.h"
#include "platform/AnsiCodePage.h"
#include "platform/seams/FileSystem.h"

#include <memory>
#include <vector>

namespace glyphtally {

QString TextChunk::toString() const
{
    if (!table_)
        return text_.toString();
    // Each byte maps to exactly one UTF-16 unit through the table, so the text is as long as the
    // byte count.
    QString text(bytes_.size(), Qt::Uninitialized);
    char16_t* write = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : bytes_)
        *write++ = (*table_)[static_cast<unsigned char>(byte)];
    return text;
}

void TextChunk::addTo(CharacterTally& tally) const
{
    if (table_)
        tally.addBytes(bytes_, *table_);
    else
        tally.add(text_);
}

namespace {

// Fills the buffer as far as the file allows; fewer bytes only at the end of the file.
qsizetype readFull(ByteReader& reader, char* buffer, qsizetype size)
{
    qsizetype filled = 0;
    while (filled < size) {
        const std::int64_t got = reader.read(buffer + filled, size - filled);
        if (got == 0)
            break;
        filled += static_cast<qsizetype>(got);
    }
    return filled;
}

void readSingleByteChunks(ByteReader& reader, const AnsiCodePage& codePage,
                          const std::function<void(const TextChunk&)>& onChunk)
{
    std::vector<char> buffer(TextChunkLength);
    bool any = false;
    for (;;) {
        const qsizetype length = readFull(reader, buffer.data(), TextChunkLength);
        // A file whose length is a whole number of chunks ends on an empty read, which is dropped.
        // For example, a 131072-byte file gives two chunks and no third. An empty file still gives
        // one empty chunk.
        if (length == 0 && any)
            return;
        onChunk(TextChunk(QByteArrayView(buffer.data(), length), codePage.byteTable()));
        any = true;
        if (length < TextChunkLength)
            return;
    }
}

// A multi-byte page gives a varying number of characters per byte, so decoded text is
// gathered until a whole chunk of characters stands ready.
void readMultiByteChunks(ByteReader& reader, const AnsiCodePage& codePage,
                         const std::function<void(const TextChunk&)>& onChunk)
{
    AnsiCodePage::StreamDecoder decoder(codePage);
    std::vector<char> buffer(TextChunkLength);
    QString pending;
    bool any = false;
    bool atEnd = false;
    while (!atEnd) {
        const qsizetype length = readFull(reader, buffer.data(), TextChunkLength);
        // A short read means the end of the file, and the decoder is told so, letting it finish
        // any sequence left open.
        atEnd = length < TextChunkLength;
        decoder.decode(QByteArrayView(buffer.data(), length), atEnd, pending);
        qsizetype taken = 0;
        // Whole chunks are cut while enough text waits, and at the end the remainder goes too. For
        // example, 150000 pending units mid-file give two chunks, and 18928 units wait for the
        // next read.
        while (pending.size() - taken >= TextChunkLength || (atEnd && taken < pending.size())) {
            const qsizetype chunkLength = std::min(TextChunkLength, pending.size() - taken);
            onChunk(TextChunk(QStringView(pending).mid(taken, chunkLength)));
            taken += chunkLength;
            any = true;
        }
        pending.remove(0, taken);
    }
    if (!any)
        onChunk(TextChunk(QStringView()));
}

} // namespace

void ReadTextFileChunks(FileSystem& fileSystem, const AnsiCodePage& codePage, const QString& path,
                        const std::function<void(const TextChunk&)>& onChunk)
{
    const std::unique_ptr<ByteReader> reader = fileSystem.openForReading(path);
    if (codePage.isSingleByte())
        readSingleByteChunks(*reader, codePage, onChunk);
    else
        readMultiByteChunks(*reader, codePage, onChunk);
}

QStringList ReadTextFile(FileSystem& fileSystem, const AnsiCodePage& codePage, const QString& path)
{
    QStringList chunks;
    // toString copies each chunk's text, because the chunk's view does not outlive the callback.
    ReadTextFileChunks(fileSystem, codePage, path, [&chunks](const TextChunk& chunk) { chunks.append(chunk.toString()); });
    return chunks;
}

} // namespace glyphtally
