#include "TextEncoding.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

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

LeadByte leadByte(unsigned char byte)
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
            const qsizetype taken = std::min<qsizetype>(needed - unfinished.size(), bytes.size());
            unfinished += bytes.first(taken);
            bytes = bytes.sliced(taken);
            const Utf8Prefix joined = validUtf8Prefix(unfinished);
            if (joined.broken)
                return false;
            if (joined.valid == 0)
                continue; // still short of its end
            sink.addUtf8(unfinished);
            unfinished.clear();
        }
        const Utf8Prefix prefix = validUtf8Prefix(bytes);
        if (prefix.broken)
            return false;
        if (prefix.valid > 0)
            sink.addUtf8(bytes.first(prefix.valid));
        unfinished = bytes.sliced(prefix.valid).toByteArray();
    }
    return unfinished.isEmpty();
}

} // namespace

Utf8Prefix validUtf8Prefix(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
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

void PlainTextSink::addUtf8(QByteArrayView bytes)
{
    addText(QString::fromUtf8(bytes));
}

void PlainTextSink::addSingleByte(QByteArrayView bytes, const std::array<char16_t, 256>& table)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* write = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : bytes)
        *write++ = table[static_cast<unsigned char>(byte)];
    addText(text);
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
