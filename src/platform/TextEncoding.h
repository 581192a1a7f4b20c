#pragma once

#include "AnsiCodePage.h"

#include <QByteArrayView>
#include <QStringView>

#include <array>

namespace glyphtally {

// How plain text files are read: every file in one code page as it stands (a page the user
// named), or each file in the encoding it is written in (under a UTF-8 system page). In
// the second way a UTF-8 or UTF-16 byte-order mark decides, and the mark is not part of
// the text; else a file that is valid UTF-8 throughout is UTF-8; else it is read in the
// 8-bit fallback page.
class TextEncodingRule
{
public:
    static TextEncodingRule exactly(AnsiCodePage page) { return TextEncodingRule(std::move(page), false); }
    static TextEncodingRule byContent(AnsiCodePage fallback) { return TextEncodingRule(std::move(fallback), true); }

    bool readsByContent() const { return byContent_; }
    // The page every file is read in, or the fallback page.
    const AnsiCodePage& page() const { return page_; }

private:
    TextEncodingRule(AnsiCodePage page, bool byContent) : page_(std::move(page)), byContent_(byContent) {}

    AnsiCodePage page_;
    bool byContent_;
};

// How far bytes are whole, valid UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF). broken tells whether the byte at valid can never be part of valid UTF-8;
// otherwise the bytes from valid on begin a sequence that the next bytes may finish.
struct Utf8Prefix
{
    qsizetype valid;
    bool broken;
};
Utf8Prefix validUtf8Prefix(QByteArrayView bytes);

// Where the last character that bytes hold whole ends, judging by lead bytes only.
qsizetype wholeUtf8SequencesEnd(QByteArrayView bytes);

// Receives the text of one file as it is decoded.
class PlainTextSink
{
public:
    virtual ~PlainTextSink() = default;

    // Bytes that end on a character boundary and should be UTF-8; false when they are
    // not valid UTF-8 (what they gave is void then, as the file is read again).
    virtual bool addUtf8(QByteArrayView bytes);
    // Decoded text; a surrogate pair may be split between two calls.
    virtual void addText(QStringView text) = 0;
    // Bytes of a single-byte page, each standing for the code unit the table gives it.
    virtual void addSingleByte(QByteArrayView bytes, const std::array<char16_t, 256>& table);
    // Everything received so far is void: the file turned out not to be UTF-8 and is read
    // again from its start in the fallback page.
    virtual void restart() = 0;
};

// The bytes of one file, piece by piece.
class PlainTextSource
{
public:
    virtual ~PlainTextSource() = default;
    // The next bytes, valid until the next call; empty at the end of the file, and again
    // each time it is asked there.
    virtual QByteArrayView next() = 0;
    // Starts again at the first byte.
    virtual void rewind() = 0;
};

// Reads the file under the rule, streaming: a file is read twice only when it turns out
// not to be UTF-8 part way through.
void readPlainText(PlainTextSource& source, const TextEncodingRule& rule, PlainTextSink& sink);

// True when the bytes begin with a UTF-8 or UTF-16 byte-order mark, which decides a file's
// encoding under a rule that reads by content.
bool startsWithByteOrderMark(QByteArrayView bytes);

// The UTF-8 step of readPlainText on its own: hands the source's bytes on as UTF-8 in the
// same pieces, and gives false as soon as they prove not to be UTF-8 (including a sequence
// cut short at the end). A source that begins part way into a file begins at a character.
bool readUtf8Text(PlainTextSource& source, PlainTextSink& sink);

} // namespace glyphtally
