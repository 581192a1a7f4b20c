/*
 * Reads a plain text stream into the main story. StreamBytes hands the stream's chunks to
 * readPlainText, which decodes them by the content-based encoding rule and passes the text to
 * StoryGathering. StoryGathering sends that text through a LineEndFolder, which turns every line
 * end into a paragraph end. restart discards what was gathered so far and starts a fresh story,
 * for text read again from a rewound source.
 */
#include "documents/PlainText.h"

#include "documents/InputStream.h"
#include "documents/StoryText.h"

#include "platform/TextEncoding.h"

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
            // The text before a line end is appended first; between two adjacent line ends this
            // slice is empty.
            story_.append(text.sliced(runStart, i - runStart));
            runStart = i + 1;
            // afterCr_ outlives each call, so a CR at the end of one chunk and an LF at the start
            // of the next still make one end: "a\r" then "\nb" give a, one end, then b.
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

class StreamBytes final : public PlainTextSource
{
public:
    explicit StreamBytes(InputStream& stream) : stream_(stream) {}
    QByteArrayView next() override { return stream_.nextChunk(); }
    void rewind() override { stream_.rewind(); }

private:
    InputStream& stream_;
};

class StoryGathering final : public PlainTextSink
{
public:
    explicit StoryGathering(qint64 maxTextBytes) : maxTextBytes_(maxTextBytes) { restart(); }

    void addText(QStringView text) override { folder_->add(text); }

    // UTF-8 never gives more text than the 8-bit page would, so running into the cap
    // before a restart means the 8-bit reading would too.
    void restart() override
    {
        // The folder refers to the story, so it is dropped before the story is replaced and then
        // built again on the new one.
        folder_.reset();
        story_.emplace(maxTextBytes_);
        folder_.emplace(*story_);
    }

    QString finish() { return std::move(*story_).finish(); }

private:
    qint64 maxTextBytes_;
    std::optional<StoryText> story_;
    std::optional<LineEndFolder> folder_;
};

} // namespace

QString plainTextDocumentText(GsfInput* input, const AnsiCodePage& ansiCodePage, const ReadLimits& limits)
{
    InputStream stream(input, u"the text"_s);
    StreamBytes bytes(stream);
    StoryGathering story(limits.maxTextBytes);
    readPlainText(bytes, TextEncodingRule::byContent(ansiCodePage), story);
    return story.finish();
}

} // namespace glyphtally
