#include "TextFileReader.h"

#include "CharacterTally.h"
#include "platform/TextEncoding.h"
#include "platform/seams/FileSystem.h"

#include <memory>
#include <vector>

namespace glyphtally {

QString TextChunk::toString() const
{
    if (utf8_) {
        valid_ = validUtf8Prefix(bytes_).valid == bytes_.size();
        return QString::fromUtf8(bytes_);
    }
    if (!table_)
        return text_.toString();
    QString text(bytes_.size(), Qt::Uninitialized);
    char16_t* write = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : bytes_)
        *write++ = (*table_)[static_cast<unsigned char>(byte)];
    return text;
}

void TextChunk::addTo(CharacterTally& tally) const
{
    if (utf8_)
        valid_ = tally.addUtf8(bytes_);
    else if (table_)
        tally.addBytes(bytes_, *table_);
    else
        tally.add(text_);
}

namespace {

// Up to size bytes, fewer only at the end.
qsizetype readFully(ByteReader& reader, char* buffer, qsizetype size)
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

// The file's bytes in pieces of TextChunkLength, so that a single-byte page's pieces are
// its chunks; reopened to start again.
class FileBytes final : public PlainTextSource
{
public:
    FileBytes(FileSystem& fileSystem, const QString& path, std::unique_ptr<ByteReader> opened)
        : fileSystem_(fileSystem), path_(path), reader_(opened ? std::move(opened) : fileSystem.openForReading(path)),
          buffer_(new char[TextChunkLength])
    {}

    QByteArrayView next() override
    {
        if (atEnd_)
            return {}; // a short piece ended at the end: no need to ask again
        const qsizetype filled = readFully(*reader_, buffer_.get(), TextChunkLength);
        atEnd_ = filled < TextChunkLength;
        return QByteArrayView(buffer_.get(), filled);
    }

    void rewind() override
    {
        reader_ = fileSystem_.openForReading(path_);
        atEnd_ = false;
    }

private:
    FileSystem& fileSystem_;
    const QString& path_;
    std::unique_ptr<ByteReader> reader_;
    std::unique_ptr<char[]> buffer_; // not zeroed: a file of a few bytes need not pay for it
    bool atEnd_ = false;
};

// Gathers decoded text into whole chunks of TextChunkLength code units (one unit short
// where a surrogate pair would be cut); UTF-8 goes on as it comes.
class ChunkGathering final : public PlainTextSink
{
public:
    ChunkGathering(const std::function<void(const TextChunk&)>& onChunk, const std::function<void()>& onRestart)
        : onChunk_(onChunk), onRestart_(onRestart)
    {}

    bool addUtf8(QByteArrayView bytes) override
    {
        const TextChunk chunk = TextChunk::utf8(bytes);
        handOn(chunk);
        return chunk.isValid();
    }

    void addText(QStringView text) override
    {
        text_ += text;
        qsizetype taken = 0;
        while (text_.size() - taken > TextChunkLength) {
            qsizetype length = TextChunkLength;
            if (text_[taken + length - 1].isHighSurrogate() && text_[taken + length].isLowSurrogate())
                --length;
            handOn(TextChunk(QStringView(text_).sliced(taken, length)));
            taken += length;
        }
        text_.remove(0, taken);
    }

    void addSingleByte(QByteArrayView bytes, const ByteTable& table) override { handOn(TextChunk(bytes, table)); }

    void restart() override
    {
        text_.clear();
        any_ = false;
        if (onRestart_)
            onRestart_();
    }

    void finish()
    {
        if (!text_.isEmpty())
            handOn(TextChunk(QStringView(text_)));
        if (!any_)
            handOn(TextChunk(QStringView()));
    }

private:
    void handOn(const TextChunk& chunk)
    {
        onChunk_(chunk);
        any_ = true;
    }

    const std::function<void(const TextChunk&)>& onChunk_;
    const std::function<void()>& onRestart_;
    QString text_;
    bool any_ = false;
};

} // namespace

namespace {

// The continuation bytes (at most three) at the start of bytes: the end of a UTF-8
// character that began before them.
qsizetype straddlingTail(QByteArrayView bytes)
{
    qsizetype k = 0;
    while (k < 3 && k < bytes.size() && (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80)
        ++k;
    return k;
}

// The bytes of one range of a file in pieces of TextChunkLength that lie where the whole
// file's pieces lie. As UTF-8, the first piece begins after the tail of a character begun
// before start, and that tail, after end, comes as one more piece of its own: the whole
// file's reading completes such a character as a chunk of its own too.
class RangeBytes final : public PlainTextSource
{
public:
    RangeBytes(FileSystem& fileSystem, const QString& path, std::int64_t start, std::optional<std::int64_t> end,
               bool utf8)
        : reader_(fileSystem.openForReading(path)), remaining_(end ? *end - start : -1), skipTail_(utf8 && start > 0),
          addTail_(utf8 && end), buffer_(new char[TextChunkLength])
    {
        reader_->skip(start);
    }

    QByteArrayView next() override
    {
        if (remaining_ != 0) {
            const qsizetype wanted =
                remaining_ < 0 ? TextChunkLength : std::min<std::int64_t>(remaining_, TextChunkLength);
            const qsizetype got = readFully(*reader_, buffer_.get(), wanted);
            remaining_ = got < wanted ? 0 : remaining_ < 0 ? -1 : remaining_ - got;
            if (got < wanted)
                addTail_ = false;
            QByteArrayView piece(buffer_.get(), got);
            if (skipTail_) {
                skipTail_ = false;
                piece = piece.sliced(straddlingTail(piece));
            }
            return piece;
        }
        if (addTail_) {
            addTail_ = false;
            const qsizetype got = readFully(*reader_, buffer_.get(), 3);
            return QByteArrayView(buffer_.get(), straddlingTail(QByteArrayView(buffer_.get(), got)));
        }
        return {};
    }

    // A range is read once: a file found not to be UTF-8 is read again whole.
    void rewind() override {}

private:
    std::unique_ptr<ByteReader> reader_;
    std::int64_t remaining_; // -1: up to the end of the file
    bool skipTail_;
    bool addTail_;
    std::unique_ptr<char[]> buffer_;
};

} // namespace

TextRanges textRangesOf(FileSystem& fileSystem, const TextEncodingRule& rule, const QString& path)
{
    if (!rule.readsByContent())
        return rule.page().isSingleByte() ? TextRanges::SingleByte : TextRanges::None;
    char start[3];
    const qsizetype got = readFully(*fileSystem.openForReading(path), start, sizeof start);
    return startsWithByteOrderMark(QByteArrayView(start, got)) ? TextRanges::None : TextRanges::Utf8;
}

bool readTextFileRange(FileSystem& fileSystem, const TextEncodingRule& rule, TextRanges ranges, const QString& path,
                       std::int64_t start, std::optional<std::int64_t> end,
                       const std::function<void(const TextChunk&)>& onChunk)
{
    Q_ASSERT(ranges != TextRanges::None && start % TextChunkLength == 0);
    RangeBytes bytes(fileSystem, path, start, end, ranges == TextRanges::Utf8);
    if (ranges == TextRanges::Utf8) {
        const std::function<void()> noRestart;
        ChunkGathering chunks(onChunk, noRestart);
        return readUtf8Text(bytes, chunks);
    }
    for (QByteArrayView piece = bytes.next(); !piece.isEmpty(); piece = bytes.next())
        onChunk(TextChunk(piece, rule.page().byteTable()));
    return true;
}

void readTextFileChunks(FileSystem& fileSystem, const TextEncodingRule& rule, const QString& path,
                        const std::function<void(const TextChunk&)>& onChunk, const std::function<void()>& onRestart,
                        std::unique_ptr<ByteReader> opened)
{
    FileBytes bytes(fileSystem, path, std::move(opened));
    ChunkGathering chunks(onChunk, onRestart);
    readPlainText(bytes, rule, chunks);
    chunks.finish();
}

} // namespace glyphtally
