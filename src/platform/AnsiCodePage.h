#pragma once

#include "ByteTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

struct UConverter;

namespace glyphtally {

// The system's 8-bit ("ANSI") code page, through ICU. Single-byte pages decode through a
// 256-entry table built once, every byte giving exactly one UTF-16 code unit; a byte that
// the page leaves undefined gives the code unit of the same value, as Windows does.
// Writing uses the same page; a character it cannot represent becomes "?".
class AnsiCodePage
{
public:
    static constexpr char16_t DefaultName[] = u"windows-1252";

    // Throws Failure (5) for a name ICU does not know.
    explicit AnsiCodePage(const QString& name = QString::fromUtf16(DefaultName));

    const QString& name() const;
    bool isSingleByte() const;
    // True for UTF-8 under any of its names.
    bool isUtf8() const;

    // Single-byte pages only: the code unit of each byte.
    const ByteTable& byteTable() const;

    QString decode(QByteArrayView bytes) const;
    QByteArray encode(QStringView text) const;

    // The character's code in this page as a signed 16-bit number (a double-byte
    // character gives lead * 256 + trail); 63 ("?") when the page cannot represent it.
    int code(QChar character) const;
    // False when writing the character in this page puts "?" in its place.
    bool canRepresent(QChar character) const;

    // Decodes a byte stream piece by piece; a multi-byte character split across two
    // pieces comes out whole.
    class StreamDecoder
    {
    public:
        explicit StreamDecoder(const AnsiCodePage& page);
        ~StreamDecoder();
        StreamDecoder(const StreamDecoder&) = delete;
        StreamDecoder& operator=(const StreamDecoder&) = delete;

        // Appends the decoded text of bytes to out; last flushes an unfinished sequence.
        void decode(QByteArrayView bytes, bool last, QString& out);

    private:
        const AnsiCodePage& page_;
        UConverter* converter_ = nullptr;
    };

    // Encodes text piece by piece into one output: a byte-order mark the page writes (UTF-16,
    // UTF-32) comes once, at the very start, and a surrogate pair split between two pieces
    // comes out whole. A character the page cannot represent becomes "?".
    class StreamEncoder
    {
    public:
        explicit StreamEncoder(const AnsiCodePage& page);
        ~StreamEncoder();
        StreamEncoder(const StreamEncoder&) = delete;
        StreamEncoder& operator=(const StreamEncoder&) = delete;

        // The bytes of text; last flushes a pending unpaired surrogate.
        QByteArray encode(QStringView text, bool last = false);

    private:
        const AnsiCodePage& page_;
        UConverter* converter_ = nullptr;
    };

private:
    struct Tables;
    std::shared_ptr<const Tables> tables_;
};

} // namespace glyphtally
