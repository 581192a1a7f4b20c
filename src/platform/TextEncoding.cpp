#include "TextEncoding.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <cstring>
#include <optional>

namespace glyphtally {

namespace {

// The range the second byte of a sequence may take, by lead byte; the later bytes are
// always 80..BF.
struct LeadByte
{
    int length; // 0: cannot begin a sequence
    unsigned char low, high;
};

constexpr LeadByte leadByte(unsigned char byte)
{
    if (byte < 0x80)
        return {1, 0, 0};
    if (byte < 0xC2)
        return {0, 0, 0};
    if (byte < 0xE0)
        return {2, 0x80, 0xBF};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF};
    if (byte == 0xED)
        return {3, 0x80, 0x9F};
    if (byte < 0xF0)
        return {3, 0x80, 0xBF};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte < 0xF4)
        return {4, 0x80, 0xBF};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

bool allAscii8(const unsigned char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

struct ByteOrderMark
{
    QStringConverter::Encoding encoding;
    qsizetype length;
};

std::optional<ByteOrderMark> byteOrderMarkAt(QByteArrayView start)
{
    if (start.startsWith("\xEF\xBB\xBF"))
        return ByteOrderMark{QStringConverter::Utf8, 3};
    if (start.startsWith("\xFF\xFE"))
        return ByteOrderMark{QStringConverter::Utf16LE, 2};
    if (start.startsWith("\xFE\xFF"))
        return ByteOrderMark{QStringConverter::Utf16BE, 2};
    return std::nullopt;
}

void readInPage(PlainTextSource& source, const AnsiCodePage& page, PlainTextSink& sink, QByteArrayView first)
{
    if (page.isSingleByte()) {
        for (QByteArrayView bytes = first; !bytes.isEmpty(); bytes = source.next())
            sink.addSingleByte(bytes, page.byteTable());
        return;
    }
    AnsiCodePage::StreamDecoder decoder(page);
    QString text;
    for (QByteArrayView bytes = first; !bytes.isEmpty(); bytes = source.next()) {
        text.clear();
        decoder.decode(bytes, false, text);
        sink.addText(text);
    }
    text.clear();
    decoder.decode(QByteArrayView(), true, text);
    sink.addText(text);
}

// A marked file is in the mark's encoding whatever follows; damaged bytes become U+FFFD
// and unpaired UTF-16 surrogates stay as they are.
void readMarked(PlainTextSource& source, QStringConverter::Encoding encoding, PlainTextSink& sink, QByteArrayView first)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    for (QByteArrayView bytes = first.isEmpty() ? source.next() : first; !bytes.isEmpty(); bytes = source.next())
        sink.addText(QString(decoder.decode(bytes)));
}

// False as soon as the bytes prove not to be UTF-8; what was handed on before then is
// void.
bool readUtf8(PlainTextSource& source, PlainTextSink& sink, QByteArrayView first)
{
    QByteArray unfinished; // a sequence begun at the end of the previous piece
    for (QByteArrayView bytes = first; !bytes.isEmpty(); bytes = source.next()) {
        if (!unfinished.isEmpty()) {
            const int needed = leadByte(static_cast<unsigned char>(unfinished[0])).length;
            if (needed == 0)
                return false;
            const qsizetype taken = std::min<qsizetype>(needed - unfinished.size(), bytes.size());
            unfinished += bytes.first(taken);
            bytes = bytes.sliced(taken);
            if (unfinished.size() < needed)
                continue; // still short of its end
            if (!sink.addUtf8(unfinished))
                return false;
            unfinished.clear();
        }
        const qsizetype whole = wholeUtf8SequencesEnd(bytes);
        if (whole > 0 && !sink.addUtf8(bytes.first(whole)))
            return false;
        unfinished = bytes.sliced(whole).toByteArray();
    }
    return unfinished.isEmpty();
}

} // namespace

namespace {

// The exact answer, byte by byte: used where the fast check below finds the bytes do not
// end on a character boundary, which is at most once per piece.
Utf8Prefix scanUtf8Prefix(const unsigned char* data, qsizetype size)
{
    qsizetype k = 0;
    while (k < size) {
        if (data[k] < 0x80) {
            ++k;
            while (k + 8 <= size && allAscii8(data + k))
                k += 8;
            continue;
        }
        const LeadByte lead = leadByte(data[k]);
        if (lead.length == 0)
            return {k, true};
        for (int j = 1; j < lead.length; ++j) {
            if (k + j == size)
                return {k, false};
            const unsigned char low = j == 1 ? lead.low : 0x80;
            const unsigned char high = j == 1 ? lead.high : 0xBF;
            if (data[k + j] < low || data[k + j] > high)
                return {k, true};
        }
        k += lead.length;
    }
    return {k, false};
}

// The same rules as a state machine whose states are bit offsets: each byte's row holds
// the next state for every state, so a step is one table load (independent of the state)
// and one shift, with no branch.
enum Utf8State : unsigned {
    Accept,
    Error,
    OneMore,   // 80..BF then done
    TwoMore,   // 80..BF, then OneMore
    AfterE0,   // A0..BF, then OneMore
    AfterED,   // 80..9F, then OneMore
    AfterF0,   // 90..BF, then TwoMore
    ThreeMore, // 80..BF, then TwoMore
    AfterF4,   // 80..8F, then TwoMore
    StateCount
};

constexpr unsigned nextState(unsigned state, unsigned byte)
{
    if (state == Accept) {
        if (byte < 0x80)
            return Accept;
        const LeadByte lead = leadByte(static_cast<unsigned char>(byte));
        if (lead.length == 2)
            return OneMore;
        if (lead.length == 3)
            return byte == 0xE0 ? AfterE0 : byte == 0xED ? AfterED : TwoMore;
        if (lead.length == 4)
            return byte == 0xF0 ? AfterF0 : byte == 0xF4 ? AfterF4 : ThreeMore;
        return Error;
    }
    const bool low = byte >= 0x80 && byte <= 0x8F, middle = byte >= 0x90 && byte <= 0x9F,
               high = byte >= 0xA0 && byte <= 0xBF;
    switch (state) {
    case OneMore:
        return low || middle || high ? Accept : Error;
    case TwoMore:
        return low || middle || high ? OneMore : Error;
    case AfterE0:
        return high ? OneMore : Error;
    case AfterED:
        return low || middle ? OneMore : Error;
    case AfterF0:
        return middle || high ? TwoMore : Error;
    case ThreeMore:
        return low || middle || high ? TwoMore : Error;
    case AfterF4:
        return low ? TwoMore : Error;
    default:
        return Error;
    }
}

// The rules as a state machine whose states are bit offsets: each byte's row holds the
// next state for every state, so a step is one table load (independent of the state) and
// one shift, with no branch.
constexpr std::array<std::uint64_t, 256> Utf8Rows = [] {
    std::array<std::uint64_t, 256> rows{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (unsigned state = 0; state < StateCount; ++state)
            rows[byte] |= std::uint64_t(nextState(state, byte) * 6) << (state * 6);
    }
    return rows;
}();

class Utf8Check
{
public:
    void step(unsigned char byte) { state_ = Utf8Rows[byte] >> (state_ & 63); }
    // Between two whole characters.
    bool atBoundary() const { return (state_ & 63) == Accept * 6; }
    // No bytes that follow can make what was seen valid.
    bool broken() const { return (state_ & 63) == Error * 6; }

private:
    std::uint64_t state_ = Accept * 6;
};

} // namespace

Utf8Prefix validUtf8Prefix(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    Utf8Check check;
    qsizetype k = 0;
    for (; k + 16 <= size; k += 16) {
        if (check.atBoundary() && allAscii8(data + k) && allAscii8(data + k + 8))
            continue;
        for (qsizetype j = k; j < k + 16; ++j)
            check.step(data[j]);
    }
    for (; k < size; ++k)
        check.step(data[k]);
    if (check.atBoundary())
        return {size, false};
    if (check.broken())
        return scanUtf8Prefix(data, size);
    // Valid so far, ending inside a sequence: it began at the last lead byte.
    qsizetype lead = size - 1;
    while ((data[lead] & 0xC0) == 0x80)
        --lead;
    return {lead, false};
}

qsizetype wholeUtf8SequencesEnd(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype k = size - 1; k >= 0 && k >= size - 4; --k) {
        if ((data[k] & 0xC0) == 0x80)
            continue;
        const int length = data[k] < 0x80 ? 1 : data[k] >= 0xF0 ? 4 : data[k] >= 0xE0 ? 3 : 2;
        return k + length <= size ? size : k;
    }
    return size;
}

bool PlainTextSink::addUtf8(QByteArrayView bytes)
{
    if (validUtf8Prefix(bytes).valid != bytes.size())
        return false;
    addText(QString::fromUtf8(bytes));
    return true;
}

void PlainTextSink::addSingleByte(QByteArrayView bytes, const std::array<char16_t, 256>& table)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* write = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : bytes)
        *write++ = table[static_cast<unsigned char>(byte)];
    addText(text);
}

bool startsWithByteOrderMark(QByteArrayView bytes)
{
    return byteOrderMarkAt(bytes).has_value();
}

bool readUtf8Text(PlainTextSource& source, PlainTextSink& sink)
{
    return readUtf8(source, sink, source.next());
}

void readPlainText(PlainTextSource& source, const TextEncodingRule& rule, PlainTextSink& sink)
{
    QByteArrayView first = source.next();
    if (!rule.readsByContent()) {
        readInPage(source, rule.page(), sink, first);
        return;
    }
    // A mark is at most three bytes; a source may hand fewer at first.
    QByteArray start;
    if (first.size() < 3 && !first.isEmpty()) {
        start = first.toByteArray();
        while (start.size() < 3) {
            const QByteArrayView more = source.next();
            if (more.isEmpty())
                break;
            start += more;
        }
        first = start;
    }
    if (const auto mark = byteOrderMarkAt(first)) {
        readMarked(source, mark->encoding, sink, first.sliced(mark->length));
        return;
    }
    if (readUtf8(source, sink, first))
        return;
    sink.restart();
    source.rewind();
    readInPage(source, rule.page(), sink, source.next());
}

} // namespace glyphtally
