#pragma once

#include "documents/InputStream.h"

#include <QByteArrayView>

namespace glyphtally {

struct RtfToken
{
    enum class Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text };

    RtfToken() = default;
    explicit RtfToken(Kind tokenKind, char byte = 0) : kind(tokenKind), character(byte) {}

    Kind kind = Kind::End;
    // ControlWord: its letters; Text: a run of text bytes. Valid until the next token.
    QByteArrayView word;
    int parameter = 0; // ControlWord: its number, when hasParameter
    bool hasParameter = false;
    char character = 0; // ControlSymbol: the symbol; HexByte: the byte
};

// Splits RTF into groups, control words and symbols, hex bytes and runs of text bytes.
// Line ends in the source are not text and are dropped here.
class RtfTokenizer
{
public:
    explicit RtfTokenizer(InputStream& stream) : stream_(stream) {}

    RtfToken next();
    // Passes over the raw bytes of a \binN.
    void skipBinary(qint64 count) { stream_.skip(count); }

private:
    RtfToken controlWord(int first);
    RtfToken hexByte();
    RtfToken text(int first);

    InputStream& stream_;
    // The letters or text of the last token.
    static constexpr qsizetype BufferSize = 4096;
    char buffer_[BufferSize];
};

} // namespace glyphtally
