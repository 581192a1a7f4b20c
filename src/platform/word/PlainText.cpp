#include "platform/word/PlainText.h"

#include "platform/word/InputStream.h"
#include "platform/word/StoryText.h"

#include <QStringDecoder>

#include <optional>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// Turns CR LF, LF and CR into one CR each, across chunk boundaries.
class LineEndFolder
{
public:
    explicit LineEndFolder(StoryText& story) : story_(story) {}

    void add(QStringView text)
    {
        qsizetype runStart = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i].unicode();
            if (unit != u'\r' && unit != u'\n') {
                afterCr_ = false;
                continue;
            }
            story_.append(text.sliced(runStart, i - runStart));
            runStart = i + 1;
            if (unit == u'\n' && afterCr_) {
                afterCr_ = false;
                continue;
            }
            story_.appendParagraphEnd();
            afterCr_ = unit == u'\r';
        }
        story_.append(text.sliced(runStart));
    }

private:
    StoryText& story_;
    bool afterCr_ = false;
};

// Whether bytes end part-way through a UTF-8 sequence, which the decoder keeps waiting for
// rather than report.
bool endsInsideUtf8Sequence(QByteArrayView bytes)
{
    qsizetype continuations = 0;
    qsizetype i = bytes.size();
    while (i > 0 && continuations < 4 && (static_cast<unsigned char>(bytes[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++continuations;
    }
    if (i == 0)
        return false;
    const auto lead = static_cast<unsigned char>(bytes[i - 1]);
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return continuations < length - 1;
}

std::optional<QStringConverter::Encoding> encodingOfByteOrderMark(InputStream& stream)
{
    const int first = stream.get();
    const int second = stream.get();
    if (first == 0xFF && second == 0xFE)
        return QStringConverter::Utf16LE;
    if (first == 0xFE && second == 0xFF)
        return QStringConverter::Utf16BE;
    if (first == 0xEF && second == 0xBB && stream.get() == 0xBF)
        return QStringConverter::Utf8;
    stream.rewind();
    return std::nullopt;
}

// Decodes the rest of the stream; false (with the story left part-built) at the first
// byte the encoding does not allow when strict.
bool decodeUnicode(InputStream& stream, QStringConverter::Encoding encoding, bool strict, StoryText& story)
{
    QStringDecoder decoder(encoding);
    LineEndFolder folder(story);
    bool unfinished = false;
    for (QByteArrayView chunk = stream.nextChunk(); !chunk.isEmpty(); chunk = stream.nextChunk()) {
        folder.add(QString(decoder.decode(chunk)));
        if (strict && decoder.hasError())
            return false;
        unfinished = encoding == QStringConverter::Utf8 && endsInsideUtf8Sequence(chunk);
    }
    return !(strict && unfinished);
}

void decodeAnsi(InputStream& stream, const AnsiCodePage& page, StoryText& story)
{
    AnsiCodePage::StreamDecoder decoder(page);
    LineEndFolder folder(story);
    QString text;
    for (QByteArrayView chunk = stream.nextChunk(); !chunk.isEmpty(); chunk = stream.nextChunk()) {
        text.clear();
        decoder.decode(chunk, false, text);
        folder.add(text);
    }
    text.clear();
    decoder.decode(QByteArrayView(), true, text);
    folder.add(text);
}

} // namespace

QString plainTextDocumentText(GsfInput* input, const AnsiCodePage& ansiCodePage, const ReadLimits& limits)
{
    InputStream stream(input, u"the text"_s);
    if (const auto encoding = encodingOfByteOrderMark(stream)) {
        StoryText story(limits.maxTextBytes);
        decodeUnicode(stream, *encoding, false, story);
        return std::move(story).finish();
    }
    {
        // UTF-8 never gives more text than the ANSI page would, so running into the cap
        // here means the ANSI reading would too.
        StoryText story(limits.maxTextBytes);
        if (decodeUnicode(stream, QStringConverter::Utf8, true, story))
            return std::move(story).finish();
    }
    stream.rewind();
    StoryText story(limits.maxTextBytes);
    decodeAnsi(stream, ansiCodePage, story);
    return std::move(story).finish();
}

} // namespace glyphtally
