#pragma once

#include "platform/word/InputStream.h"

#include <QByteArray>

namespace glyphtally {

struct RtfToken
{
    enum class Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text };

    RtfToken() = default;
    explicit RtfToken(Kind tokenKind, char byte = 0) : kind(tokenKind), character(byte) {}

    Kind kind = Kind::End;
    QByteArray word;       // ControlWord: its letters
    int parameter = 0;     // ControlWord: its number, when hasParameter
    bool hasParameter = false;
    char character = 0;    // ControlSymbol: the symbol; HexByte, Text: the byte
};

// Splits RTF into groups, control words and symbols, hex bytes and text bytes. Line ends
// in the source are not text and are dropped here.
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

    InputStream& stream_;
};

} // namespace glyphtally
