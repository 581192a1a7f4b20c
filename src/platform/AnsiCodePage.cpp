/*
 * Wraps an ICU converter as a code page. The constructor probes the converter once and stores what
 * it learns in shared, immutable tables, so copies of a page share them. Single-byte pages then
 * convert through a byte-to-unit table and its reverse, without calling ICU. Other pages open a
 * fresh converter for each one-shot call, while the stream classes keep one converter open across
 * pieces, so that state such as a pending surrogate or a byte-order mark carries from one piece to
 * the next.
 */
#include "AnsiCodePage.h"

#include "Failure.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

struct ConverterDeleter
{
    // Lets ConverterPtr close the converter on every path, including when an exception is thrown.
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterDeleter>;

ConverterPtr openConverter(const QString& name)
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes converter names as narrow strings.
    const QByteArray latin = name.toLatin1();
    ConverterPtr converter(ucnv_open(latin.constData(), &status));
    // A name that ICU rejects is reported as failure 5.
    if (U_FAILURE(status) || !converter)
        throw Failure(5, u"Unknown code page \""_s + name + u"\""_s);
    return converter;
}

// Types that can encode all of Unicode; for these, canRepresent turns away only surrogate halves.
bool isUnicodeForm(UConverterType type)
{
    switch (type) {
    case UCNV_UTF8:
    case UCNV_CESU8:
    case UCNV_UTF16:
    case UCNV_UTF16_BigEndian:
    case UCNV_UTF16_LittleEndian:
    case UCNV_UTF32:
    case UCNV_UTF32_BigEndian:
    case UCNV_UTF32_LittleEndian:
    case UCNV_UTF7:
    case UCNV_SCSU:
    case UCNV_BOCU1:
        return true;
    default:
        return false;
    }
}

} // namespace

struct AnsiCodePage::Tables
{
    QString name;
    bool singleByte = false;
    bool utf8 = false;
    bool unicode = false; // a form of Unicode: every character but a lone surrogate written
    // The code unit for each byte on single-byte pages; left zero-filled for other pages.
    ByteTable toUnicode{};
    std::vector<std::int16_t> fromUnicode; // single-byte: code unit -> byte, -1 where none
};

AnsiCodePage::AnsiCodePage(const QString& name)
{
    auto tables = std::make_shared<Tables>();
    tables->name = name;
    ConverterPtr converter = openConverter(name);
    // A maximum character size of 1 marks a single-byte page, and only those pages get tables.
    tables->singleByte = ucnv_getMaxCharSize(converter.get()) == 1;
    UErrorCode nameStatus = U_ZERO_ERROR;
    // ucnv_getName returns the canonical name, so every alias of UTF-8 compares equal here.
    tables->utf8 = std::strcmp(ucnv_getName(converter.get(), &nameStatus), "UTF-8") == 0;
    tables->unicode = isUnicodeForm(ucnv_getType(converter.get()));
    if (tables->singleByte) {
        UErrorCode status = U_ZERO_ERROR;
        // The stop callback makes an unmapped byte fail instead of turning into a substitute,
        // which lets the loop below detect it.
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        // 65536 entries cover every UTF-16 code unit.
        tables->fromUnicode.assign(65536, -1);
        for (int byte = 0; byte < 256; ++byte) {
            const char in = static_cast<char>(byte);
            UChar out[4];
            status = U_ZERO_ERROR;
            // Resetting clears any state left by the previous byte's failed conversion.
            ucnv_reset(converter.get());
            const int32_t length = ucnv_toUChars(converter.get(), out, 4, &in, 1, &status);
            // A byte counts as defined only when it converts to exactly one unit that is not
            // U+FFFD.
            const bool defined = U_SUCCESS(status) && length == 1 && out[0] != 0xFFFD;
            // An undefined byte maps to the unit of the same value; for example, an undefined 0x81
            // gives U+0081.
            const char16_t unit = defined ? out[0] : static_cast<char16_t>(byte);
            tables->toUnicode[static_cast<std::size_t>(byte)] = unit;
            auto& reverse = tables->fromUnicode[unit];
            // When two bytes give the same unit, encoding keeps the lowest byte.
            if (reverse < 0)
                reverse = static_cast<std::int16_t>(byte);
        }
    }
    // The tables are published only once they are complete; a name that fails has already thrown,
    // so no half-built page exists.
    tables_ = std::move(tables);
}

const QString& AnsiCodePage::name() const
{
    return tables_->name;
}
bool AnsiCodePage::isSingleByte() const
{
    return tables_->singleByte;
}
bool AnsiCodePage::isUtf8() const
{
    return tables_->utf8;
}
const ByteTable& AnsiCodePage::byteTable() const
{
    return tables_->toUnicode;
}

QString AnsiCodePage::decode(QByteArrayView bytes) const
{
    QString out;
    StreamDecoder decoder(*this);
    // last is set, so a multi-byte sequence cut off at the end is flushed instead of being held
    // back.
    decoder.decode(bytes, true, out);
    return out;
}

QByteArray AnsiCodePage::encode(QStringView text) const
{
    if (tables_->singleByte) {
        // Each code unit gives exactly one byte, so the output size is known in advance; a unit
        // with no entry becomes '?'.
        QByteArray out(text.size(), Qt::Uninitialized);
        char* write = out.data();
        for (const QChar c : text) {
            const std::int16_t byte = tables_->fromUnicode[c.unicode()];
            *write++ = byte < 0 ? '?' : static_cast<char>(byte);
        }
        return out;
    }
    // A fresh converter for each call, so no state carries over between calls.
    ConverterPtr converter = openConverter(tables_->name);
    UErrorCode status = U_ZERO_ERROR;
    // '?' replaces characters that the page cannot hold.
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    status = U_ZERO_ERROR;
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    const auto sourceLength = static_cast<int32_t>(text.size());
    // This preflight call has no buffer and returns the length needed. Its overflow status is
    // cleared before the real call.
    const int32_t needed = ucnv_fromUChars(converter.get(), nullptr, 0, source, sourceLength, &status);
    QByteArray out(needed, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    ucnv_fromUChars(converter.get(), out.data(), needed, source, sourceLength, &status);
    return out;
}

bool AnsiCodePage::canRepresent(QChar character) const
{
    // A Unicode form holds every character; only a lone surrogate half cannot be written on its
    // own.
    if (tables_->unicode)
        return !character.isSurrogate();
    // '?' is checked separately because its own code is '?'. Any other character coded as '?' was
    // substituted.
    return character == u'?' || code(character) != u'?';
}

int AnsiCodePage::code(QChar character) const
{
    if (tables_->singleByte) {
        const std::int16_t byte = tables_->fromUnicode[character.unicode()];
        return byte < 0 ? '?' : byte;
    }
    // Multi-byte pages encode the single unit and read its bytes.
    const QByteArray bytes = encode(QStringView(&character, 1));
    if (bytes.size() == 1)
        return static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 2) {
        // The lead byte times 256 plus the trail byte, taken as a signed 16-bit value: 0x82 0xA0
        // gives 0x82A0, which is -32096.
        const int value = (static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]);
        return static_cast<std::int16_t>(value);
    }
    // Sequences longer than two bytes give '?'.
    return '?';
}

AnsiCodePage::StreamDecoder::StreamDecoder(const AnsiCodePage& page) : page_(page)
{
    // Single-byte pages need no converter, because decode uses their table.
    if (!page_.isSingleByte())
        converter_ = openConverter(page_.name()).release();
}

AnsiCodePage::StreamDecoder::~StreamDecoder()
{
    if (converter_)
        ucnv_close(converter_);
}

void AnsiCodePage::StreamDecoder::decode(QByteArrayView bytes, bool last, QString& out)
{
    const qsizetype start = out.size();
    if (!converter_) {
        // Each byte gives exactly one unit, so the room needed is known in advance.
        out.resize(start + bytes.size());
        const auto& table = page_.byteTable();
        char16_t* write = reinterpret_cast<char16_t*>(out.data()) + start;
        for (const char byte : bytes)
            *write++ = table[static_cast<unsigned char>(byte)];
        return;
    }
    // Some pages (SCSU, BOCU-1) yield more code units than they were given bytes: the
    // converter says so, and the text grows until all of it has come out.
    const char* source = bytes.data();
    const char* const sourceEnd = source + bytes.size();
    qsizetype written = start;
    // Starting room: one unit per byte plus some slack.
    qsizetype room = bytes.size() + 8;
    for (;;) {
        out.resize(written + room);
        auto* target = reinterpret_cast<UChar*>(out.data()) + written;
        UChar* const targetBegin = target;
        UErrorCode status = U_ZERO_ERROR;
        // The converter flushes only when last is set; otherwise a partial sequence waits inside
        // the converter for the next piece.
        ucnv_toUnicode(converter_, &target, targetBegin + room, &source, sourceEnd, nullptr, last, &status);
        written += target - targetBegin;
        // Any status other than overflow ends the loop, and whatever was written is kept.
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
        // Room doubles from at least 64, so the first retry has at least 128 units.
        room = std::max<qsizetype>(room, 64) * 2;
    }
    // Trims off the unused tail of the room.
    out.resize(written);
}

AnsiCodePage::StreamEncoder::StreamEncoder(const AnsiCodePage& page) : page_(page)
{
    if (page_.isSingleByte())
        return;
    converter_ = openConverter(page_.name()).release();
    UErrorCode status = U_ZERO_ERROR;
    // '?' replaces characters that the page cannot hold, as in the one-shot encode.
    ucnv_setSubstChars(converter_, "?", 1, &status);
}

AnsiCodePage::StreamEncoder::~StreamEncoder()
{
    if (converter_)
        ucnv_close(converter_);
}

QByteArray AnsiCodePage::StreamEncoder::encode(QStringView text, bool last)
{
    // Single-byte pages keep no state between pieces, so each piece is encoded on its own.
    if (!converter_)
        return page_.encode(text);
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    const UChar* const sourceEnd = source + text.size();
    // Four bytes a code unit hold any page's longest sequence; a mark comes on top.
    QByteArray out(text.size() * 4 + 16, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        char* target = out.data() + used;
        UErrorCode status = U_ZERO_ERROR;
        // last is passed through, so a pending surrogate is flushed only at the end.
        ucnv_fromUnicode(converter_, &target, out.data() + out.size(), &source, sourceEnd, nullptr, last, &status);
        used = target - out.data();
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
        // source and used have already advanced, so the next pass continues where this one
        // stopped.
        out.resize(out.size() * 2);
    }
    out.truncate(used);
    return out;
}

} // namespace glyphtally
