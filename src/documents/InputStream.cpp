/*
 * Reads a GsfInput through a 64 KiB buffer. get, peek and nextChunk share buffer_ and position_,
 * and each calls refill only once the buffer is used up. refill reports every chunk to the
 * watcher, which may throw to stop the read.
 */
#include "documents/InputStream.h"

#include "documents/DocumentFailures.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {
constexpr qint64 ChunkBytes = 64 * 1024;
}

InputStream::InputStream(GsfInput* input, QString name, ReadWatcher* watcher)
    : input_(input), name_(std::move(name)), watcher_(watcher)
{}

bool InputStream::refill()
{
    // The read is capped at one chunk, and a negative remaining count is clamped to an empty
    // buffer.
    const qint64 count = std::min<qint64>(gsf_input_remaining(input_), ChunkBytes);
    buffer_.resize(static_cast<qsizetype>(std::max<qint64>(count, 0)));
    position_ = 0;
    // At the end the buffer is left empty with position 0, so every later call tries refill again
    // and gets the end again.
    if (count <= 0)
        return false;
    if (!gsf_input_read(input_, static_cast<size_t>(count), reinterpret_cast<guint8*>(buffer_.data())))
        throw documentfailures::damaged(name_ + u" cannot be read to its end"_s);
    if (watcher_)
        watcher_->bytesRead(count);
    return true;
}

QByteArrayView InputStream::nextChunk()
{
    if (position_ == buffer_.size() && !refill())
        return {};
    // Gives what is left of the buffer, which is less than a chunk after get or skip. The view
    // points into buffer_ and stays valid only until the next refill.
    const QByteArrayView chunk = QByteArrayView(buffer_).sliced(position_);
    position_ = buffer_.size();
    return chunk;
}

void InputStream::skip(qint64 count)
{
    const qint64 buffered = buffer_.size() - position_;
    // With 10 bytes buffered and count 30, the buffer is dropped and the input seeks 20 bytes
    // ahead, clamped to what remains.
    if (count <= buffered) {
        position_ += static_cast<qsizetype>(count);
        return;
    }
    const qint64 beyond = std::min(count - buffered, static_cast<qint64>(gsf_input_remaining(input_)));
    // Skipped bytes are reported as read, so skipping counts toward the watcher's limit just as
    // reading does.
    if (watcher_)
        watcher_->bytesRead(beyond);
    buffer_.clear();
    position_ = 0;
    if (gsf_input_seek(input_, beyond, G_SEEK_CUR))
        throw documentfailures::damaged(name_ + u" cannot be read to its end"_s);
}

// The watcher is not told of a rewind, so bytes read again are counted again.
void InputStream::rewind()
{
    buffer_.clear();
    position_ = 0;
    if (gsf_input_seek(input_, 0, G_SEEK_SET))
        throw documentfailures::damaged(name_ + u" cannot be read again"_s);
}

} // namespace glyphtally
