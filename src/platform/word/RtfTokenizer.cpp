/*
 * Splits RTF bytes into tokens, reading one byte at a time and peeking ahead to find where a
 * control word's letters, its number and a hex escape end. Raw line ends are passed over. The end
 * of the stream, including a backslash as the very last byte, gives a default token whose kind is
 * End.
 */
#include "platform/word/RtfTokenizer.h"

#include <limits>

namespace glyphtally {

namespace {

bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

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
            continue;
        case '\\': {
            const int after = stream_.get();
            if (after == -1)
                return {};
            if (isLetter(after))
                return controlWord(after);
            if (after == '\'')
                return hexByte();
            // Any other byte after a backslash, such as '*', '~' or a raw line end, is a control
            // symbol.
            return RtfToken(RtfToken::Kind::ControlSymbol, static_cast<char>(after));
        }
        default: {
            return RtfToken(RtfToken::Kind::Text, static_cast<char>(c));
        }
        }
    }
}

RtfToken RtfTokenizer::controlWord(int first)
{
    RtfToken token(RtfToken::Kind::ControlWord);
    token.word.append(static_cast<char>(first));
    while (isLetter(stream_.peek())) {
        const char letter = static_cast<char>(stream_.get());
        // Letters beyond the 32nd are read but not kept, so a 40-letter word arrives cut to its
        // first 32.
        if (token.word.size() < MaxWordLength)
            token.word.append(letter);
    }
    const bool negative = stream_.peek() == '-';
    if (negative)
        stream_.get();
    qint64 value = 0;
    while (isDigit(stream_.peek())) {
        token.hasParameter = true;
        value = std::min<qint64>(value * 10 + (stream_.get() - '0'), std::numeric_limits<int>::max());
    }
    token.parameter = static_cast<int>(negative ? -value : value);
    // One space ends the word and is not text; a second space is.
    if (stream_.peek() == ' ')
        stream_.get();
    return token;
}

RtfToken RtfTokenizer::hexByte()
{
    // "\'" not followed by a hex digit is a control symbol. "\'4x" gives the byte 4, and "\'e9"
    // gives 0xE9.
    const int high = hexValue(stream_.peek());
    if (high < 0) {
        return RtfToken(RtfToken::Kind::ControlSymbol, '\'');
    }
    stream_.get();
    const int low = hexValue(stream_.peek());
    if (low >= 0)
        stream_.get();
    return RtfToken(RtfToken::Kind::HexByte, static_cast<char>(low >= 0 ? high * 16 + low : high));
}

} // namespace glyphtally
