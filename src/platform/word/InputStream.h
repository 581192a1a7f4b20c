#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/word/Gsf.h"

namespace glyphtally {

// Reads an input front to back through a small buffer, in chunks or byte by byte, so that
// no input needs to be held whole.
class InputStream
{
public:
    // name says what is read, for the description of a failed read.
    InputStream(GsfInput* input, QString name);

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
    QByteArray buffer_;
    qsizetype position_ = 0;
};

} // namespace glyphtally
