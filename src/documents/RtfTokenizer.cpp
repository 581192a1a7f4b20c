/*
 * Reads RTF bytes from an InputStream one token per call to next(), which looks at the first byte
 * and hands control to controlWord, hexByte or text. Both the letters of a control word and the
 * bytes of a text run are written into the one buffer_, so a token's word view lasts only until
 * the next call. Source line ends are skipped between tokens and inside text runs. The end of the
 * stream, even one right after a backslash, gives the default End token.
 */
#include "documents/RtfTokenizer.h"

#include <limits>

namespace glyphtally {

namespace {

bool isLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// Gives 0 to 15 for a hex digit of either case and -1 for anything else, which is how hexByte
// tells whether a digit follows.
int hexValue(int c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Control words are at most 32 letters; longer runs are cut rather than buffered.
constexpr qsizetype MaxWordLength = 32;

// A text run stops before a brace, a backslash or the end of stream (-1), and leaves that byte for
// next() to read.
bool endsText(int c)
{
    return c == '{' || c == '}' || c == '\\' || c == -1;
}

} // namespace

RtfToken RtfTokenizer::next()
{
    for (;;) {
        const int c = stream_.get();
        switch (c) {
        case -1:
            return {};
        case '{':
            return RtfToken(RtfToken::Kind::GroupStart);
        case '}':
            return RtfToken(RtfToken::Kind::GroupEnd);
        case '\r':
        case '\n':
            // A bare CR or LF between tokens is dropped and the loop reads on, so one call may use
            // up several bytes.
            continue;
        case '\\': {
            const int after = stream_.get();
            if (after == -1)
                return {};
            if (isLetter(after))
                return controlWord(after);
            if (after == '\'')
                return hexByte();
            // Any other byte after a backslash, such as '{', '\\' or '*', becomes a symbol token
            // that carries that byte.
            return RtfToken(RtfToken::Kind::ControlSymbol, static_cast<char>(after));
        }
        default:
            return text(c);
        }
    }
}

RtfToken RtfTokenizer::controlWord(int first)
{
    RtfToken token(RtfToken::Kind::ControlWord);
    qsizetype length = 0;
    buffer_[length++] = static_cast<char>(first);
    // Letters past MaxWordLength are still read, so the stream stays in step, but they are not
    // stored: a word of 40 letters keeps only its first 32.
    while (isLetter(stream_.peek())) {
        const char letter = static_cast<char>(stream_.get());
        if (length < MaxWordLength)
            buffer_[length++] = letter;
    }
    token.word = QByteArrayView(buffer_, length);
    // A '-' is taken as the sign even when no digits follow it; hasParameter then stays false and
    // the parameter is 0.
    const bool negative = stream_.peek() == '-';
    if (negative)
        stream_.get();
    qint64 value = 0;
    while (isDigit(stream_.peek())) {
        token.hasParameter = true;
        // The value stops growing at the int maximum instead of overflowing, so a huge negative
        // parameter comes out as -2147483647.
        value = std::min<qint64>(value * 10 + (stream_.get() - '0'), std::numeric_limits<int>::max());
    }
    token.parameter = static_cast<int>(negative ? -value : value);
    // One space after the word is its delimiter and is used up here; a second space would be text.
    if (stream_.peek() == ' ')
        stream_.get();
    return token;
}

// Text is handed on a run at a time (up to the buffer's size): a byte at a time through
// the reader costs more than all the rest of the work on it.
RtfToken RtfTokenizer::text(int first)
{
    RtfToken token(RtfToken::Kind::Text);
    qsizetype length = 0;
    buffer_[length++] = static_cast<char>(first);
    // The first byte is already stored, so a run holds at most BufferSize bytes, and a longer run
    // goes on as another Text token.
    for (int c = stream_.peek(); !endsText(c) && length < BufferSize; c = stream_.peek()) {
        stream_.get();
        if (c != '\r' && c != '\n')
            buffer_[length++] = static_cast<char>(c);
    }
    token.word = QByteArrayView(buffer_, length);
    return token;
}

RtfToken RtfTokenizer::hexByte()
{
    const int high = hexValue(stream_.peek());
    // A \' with no hex digit after it comes back as the symbol '\''; the byte after it is left for
    // the next token.
    if (high < 0) {
        return RtfToken(RtfToken::Kind::ControlSymbol, '\'');
    }
    stream_.get();
    const int low = hexValue(stream_.peek());
    if (low >= 0)
        stream_.get();
    // When only one hex digit follows, as in \'a followed by 'z', the byte is that digit's value
    // alone, here 10.
    return RtfToken(RtfToken::Kind::HexByte, static_cast<char>(low >= 0 ? high * 16 + low : high));
}

} // namespace glyphtally
