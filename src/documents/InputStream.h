#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "documents/Gsf.h"

namespace glyphtally {

// Told of the bytes an InputStream reads, so that a read can be stopped (by throwing)
// once it goes too far.
class ReadWatcher
{
public:
    virtual void bytesRead(qint64 count) = 0;

protected:
    ~ReadWatcher() = default;
};

// Reads an input front to back through a small buffer, in chunks or byte by byte, so that
// no input needs to be held whole.
class InputStream
{
public:
    // name says what is read, for the description of a failed read; watcher, if any, is
    // told of every chunk.
    InputStream(GsfInput* input, QString name, ReadWatcher* watcher = nullptr);

    // The next bytes, up to the buffer's size; empty at the end.
    QByteArrayView nextChunk();
    // The next byte, or -1 at the end.
    int get()
    {
        if (position_ == buffer_.size() && !refill())
            return -1;
        return static_cast<unsigned char>(buffer_[position_++]);
    }
    int peek()
    {
        if (position_ == buffer_.size() && !refill())
            return -1;
        return static_cast<unsigned char>(buffer_[position_]);
    }
    // Passes over count bytes, or to the end.
    void skip(qint64 count);
    // Back to the first byte.
    void rewind();

private:
    bool refill();

    GsfInput* input_;
    QString name_;
    ReadWatcher* watcher_;
    QByteArray buffer_;
    qsizetype position_ = 0;
};

} // namespace glyphtally
