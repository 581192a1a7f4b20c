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

// The file's bytes in pieces of TextChunkLength, so that a single-byte page's pieces are
// its chunks; reopened to start again.
class FileBytes final : public PlainTextSource
{
public:
    FileBytes(FileSystem& fileSystem, const QString& path)
        : fileSystem_(fileSystem), path_(path), reader_(fileSystem.openForReading(path)), buffer_(TextChunkLength)
    {}

    QByteArrayView next() override
    {
        qsizetype filled = 0;
        while (filled < TextChunkLength) {
            const std::int64_t got = reader_->read(buffer_.data() + filled, TextChunkLength - filled);
            if (got == 0)
                break;
            filled += static_cast<qsizetype>(got);
        }
        return QByteArrayView(buffer_.data(), filled);
    }

    void rewind() override { reader_ = fileSystem_.openForReading(path_); }

private:
    FileSystem& fileSystem_;
    const QString& path_;
    std::unique_ptr<ByteReader> reader_;
    std::vector<char> buffer_;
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

void readTextFileChunks(FileSystem& fileSystem, const TextEncodingRule& rule, const QString& path,
                        const std::function<void(const TextChunk&)>& onChunk, const std::function<void()>& onRestart)
{
    FileBytes bytes(fileSystem, path);
    ChunkGathering chunks(onChunk, onRestart);
    readPlainText(bytes, rule, chunks);
    chunks.finish();
}

} // namespace glyphtally
