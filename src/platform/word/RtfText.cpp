/*
 * Turns an RTF stream into the text of its main story. RtfTokenizer hands out tokens one at a
 * time, and RtfReader keeps a stack of GroupState that each '{' copies and each '}' drops, so a
 * property set inside a group ends with it. Text and hex bytes wait in a byte buffer that is
 * decoded through the current code page before any other text is appended, which keeps decoded and
 * control characters in order. Control words either set group state, mark a destination to skip,
 * or map to fixed characters. Reading stops when the outermost group closes, and the StoryText
 * gathered so far is finished.
 */
#include "platform/word/RtfText.h"

#include "platform/Failure.h"
#include "platform/word/DocumentFailures.h"
#include "platform/word/InputStream.h"
#include "platform/word/RtfTokenizer.h"
#include "platform/word/StoryText.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// Groups that hold no main-story text. Any group opened with \* is skipped as well.
bool isSkippedDestination(const QByteArray& word)
{
    // Built once and matched by exact word, so each variant such as headerl or footerf is listed
    // on its own. It only applies to a word that opens a group; see controlWord().
    static const QSet<QByteArray> skipped = {
        "fonttbl", "colortbl", "stylesheet", "info", "listtable", "listoverridetable", "revtbl",
        "rsidtbl", "filetbl", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor", "atnref", "atndate",
        "atnicn", "atntime", "pict", "objdata", "objclass", "fldinst", "pntext",
        "pntxta", "pntxtb", "listtext", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc",
        "aftncn", "shp", "shpgrp", "shpinst", "shptxt", "shprslt", "nonshppict", "do", "template",
        "xe", "tc", "txe", "private", "userprops", "docvar", "latentstyles", "themedata",
        "colorschememapping", "datastore", "generator", "xmlnstbl", "pgdsctbl", "falt", "panose",
        "fontemb", "fontfile", "title", "subject", "author", "operator", "keywords", "comment",
        "doccomm", "creatim", "revtim", "printim", "buptim",
    };
    return skipped.contains(word);
}

// Control words and symbols that stand for one character or a fixed text.
QStringView characterOfControl(const QByteArray& word)
{
    static const QHash<QByteArray, QStringView> characters = {
        {"par", u"\r"}, {"sect", u"\f"}, {"page", u"\f"}, {"line", u"\v"}, {"column", u"\x0E"},
        {"tab", u"\t"}, {"cell", u"\r\a"}, {"row", u"\r\a"}, {"nestcell", u"\r\a"},
        {"nestrow", u"\r\a"}, {"chftn", u"\x02"}, {"emdash", u"\u2014"}, {"endash", u"\u2013"},
        {"emspace", u"\u2003"}, {"enspace", u"\u2002"}, {"qmspace", u"\u2005"}, {"bullet", u"\u2022"},
        {"lquote", u"\u2018"}, {"rquote", u"\u2019"}, {"ldblquote", u"\u201C"},
        {"rdblquote", u"\u201D"}, {"zwj", u"\u200D"}, {"zwnj", u"\u200C"}, {"ltrmark", u"\u200E"},
        {"rtlmark", u"\u200F"},
    };
    // A word that is not listed, such as \b or \fs24, gives an empty view, which put() ignores, so
    // pure formatting words add nothing.
    return characters.value(word);
}

QStringView characterOfSymbol(char symbol)
{
    // Any other symbol gives an empty view, and so adds no text.
    switch (symbol) {
    case '~':
        return u"\u00A0";
    // \- and \_ become the single control characters 0x1F and 0x1E.
    case '-':
        return u"\x1F";
    case '_':
        return u"\x1E";
    case '\\':
        return u"\\";
    case '{':
        return u"{";
    case '}':
        return u"}";
    case '\t':
        return u"\t";
    default:
        return {};
    }
}

// A nested group starts from a copy of its parent's state, so what it changes is dropped again at
// its '}'.
struct GroupState
{
    bool skipped = false;
    bool hidden = false;  // \v
    bool deleted = false; // a tracked deletion
    int unicodeSkip = 1;  // \uc
};

class RtfReader
{
public:
    // The reader starts in the caller's page until \ansicpg names another. The group depth reuses
    // the XML depth limit.
    RtfReader(InputStream& stream, const AnsiCodePage& ansiCodePage, const ReadLimits& limits)
        : tokenizer_(stream), documentPage_(&ansiCodePage), story_(limits.maxTextBytes), maxDepth_(limits.maxXmlDepth)
    {
    }

    QString read()
    {
        // The loop stops as soon as the outermost group closes, so bytes after the document's last
        // '}' are never tokenized.
        for (RtfToken token = tokenizer_.next(); token.kind != RtfToken::Kind::End && !ended_;
             token = tokenizer_.next())
            handle(token);
        // A file cut short loses the document's closing brace: counting what is left
        // would pass a part for the whole.
        if (!ended_)
            throw documentfailures::damaged(u"it ends before its last group is closed"_s);
        flushBytes();
        return std::move(story_).finish();
    }

private:
    GroupState& state() { return groups_.back(); }
    // Text is kept only in a group that is neither skipped, hidden nor deleted.
    bool emitting() const
    {
        const GroupState& current = groups_.back();
        return !current.skipped && !current.hidden && !current.deleted;
    }

    void handle(const RtfToken& token)
    {
        switch (token.kind) {
        case RtfToken::Kind::GroupStart:
            flushBytes();
            pendingSkip_ = 0;
            // groups_ always holds its base entry, so with a limit of 1024 at most 1023 groups can
            // be open at once; the next '{' throws.
            if (groups_.size() >= static_cast<std::size_t>(maxDepth_))
                throw documentfailures::damaged(u"its groups are nested too deeply"_s);
            groups_.push_back(groups_.back());
            atGroupStart_ = true;
            return;
        case RtfToken::Kind::GroupEnd:
            flushBytes();
            pendingSkip_ = 0;
            // Whatever follows the document's own group is not part of it.
            if (groups_.size() > 1)
                groups_.pop_back();
            ended_ = groups_.size() == 1;
            atGroupStart_ = false;
            return;
        case RtfToken::Kind::Text:
        case RtfToken::Kind::HexByte:
            atGroupStart_ = false;
            if (pendingSkip_ > 0) {
                --pendingSkip_;
                return;
            }
            if (emitting()) {
                bytes_.append(token.character);
                // Once 4096 bytes wait, they are decoded as a part. The decoder holds any
                // character that is split at the cut.
                if (bytes_.size() >= MaxPendingBytes)
                    decodeBytes(false);
            }
            return;
        case RtfToken::Kind::ControlSymbol:
            controlSymbol(token.character);
            return;
        case RtfToken::Kind::ControlWord:
            controlWord(token);
            return;
        case RtfToken::Kind::End:
            return;
        }
    }

    void controlSymbol(char symbol)
    {
        // \* is a destination mark only directly after '{'. Anywhere else it falls through to
        // characterOfSymbol(), which gives nothing for it.
        const bool destinationMark = symbol == '*' && atGroupStart_;
        atGroupStart_ = false;
        if (destinationMark) {
            starred_ = true;
            return;
        }
        flushBytes();
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        // A backslash before a raw line end in the source counts as a paragraph end, like \par.
        if (symbol == '\r' || symbol == '\n')
            put(u"\r");
        else
            put(characterOfSymbol(symbol));
    }

    void controlWord(const RtfToken& token)
    {
        // Taken before the flags are cleared: the first word after '{', or any word after "{\*",
        // names the group's destination.
        const bool destination = atGroupStart_ || starred_;
        const bool starred = starred_;
        atGroupStart_ = false;
        starred_ = false;
        flushBytes();
        if (token.word == "bin") {
            // Raw bytes: passed over whole, never read as text or as a skipped character.
            tokenizer_.skipBinary(std::max(token.parameter, 0));
            return;
        }
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        // A starred destination is skipped whatever its word; an unstarred one only when it is
        // listed.
        if (destination && (starred || isSkippedDestination(token.word))) {
            // A nested table's row end stands inside its (starred) properties group.
            if (token.word == "nesttableprops")
                put(u"\r\a");
            state().skipped = true;
            return;
        }
        // Once skipped, a group ignores its control words. Its nested groups copy the skipped
        // flag, so they are skipped too.
        if (state().skipped)
            return;
        if (token.word == "u") {
            const int value = token.parameter < 0 ? token.parameter + 65536 : token.parameter;
            if (emitting())
                story_.append(QChar(static_cast<char16_t>(value)));
            pendingSkip_ = state().unicodeSkip;
        } else if (token.word == "uc") {
            state().unicodeSkip = std::max(token.parameter, 0);
        } else if (token.word == "v") {
            // \v and \v1 hide text, \v0 shows it again.
            state().hidden = !token.hasParameter || token.parameter != 0;
        } else if (token.word == "deleted") {
            state().deleted = !token.hasParameter || token.parameter != 0;
        } else if (token.word == "plain") {
            state().hidden = false;
            state().deleted = false;
        } else if (token.word == "ansicpg" && token.hasParameter) {
            useCodePage(token.parameter);
        } else {
            put(characterOfControl(token.word));
        }
    }

    // Pages are built once per document and kept, since building one is costly and a
    // document may switch back and forth.
    void useCodePage(int number)
    {
        // A std::map never moves its elements, so documentPage_ stays valid as more pages are
        // added.
        auto known = pages_.find(number);
        if (known == pages_.end()) {
            try {
                // \ansicpg1252 asks for "windows-1252". A name the page cannot open throws
                // Failure, and nothing is stored.
                known = pages_.emplace(number, AnsiCodePage(u"windows-"_s + QString::number(number))).first;
            } catch (const Failure&) {
                return; // a page ICU does not know: keep reading in the current one
            }
        }
        // The old decoder is dropped only when the page really changes. Its bytes were already
        // flushed by controlWord(), so none are lost; a new decoder is made when the next bytes
        // come.
        if (documentPage_ != &known->second) {
            decoder_.reset();
            documentPage_ = &known->second;
        }
    }

    void put(QStringView text)
    {
        if (!text.isEmpty() && emitting())
            story_.append(text);
    }

    void flushBytes()
    {
        if (!bytes_.isEmpty())
            decodeBytes(true);
    }

    // last ends any multi-byte character; a long run of text is decoded in parts, which
    // keep a character split between them whole.
    void decodeBytes(bool last)
    {
        // The decoder is made on first use for the current page and kept until the page changes.
        if (!decoder_)
            decoder_ = std::make_unique<AnsiCodePage::StreamDecoder>(*documentPage_);
        decoded_.clear();
        decoder_->decode(bytes_, last, decoded_);
        story_.append(decoded_);
        bytes_.clear();
    }

    static constexpr qsizetype MaxPendingBytes = 4096;

    RtfTokenizer tokenizer_;
    std::map<int, AnsiCodePage> pages_; // by \ansicpg number
    const AnsiCodePage* documentPage_;  // the reader's page until \ansicpg names another
    std::unique_ptr<AnsiCodePage::StreamDecoder> decoder_;
    QString decoded_;
    StoryText story_;
    int maxDepth_;
    // The base state is what content outside every group uses, and it is never popped.
    std::vector<GroupState> groups_{GroupState{}};
    QByteArray bytes_; // text bytes waiting to be decoded together
    int pendingSkip_ = 0; // characters still to pass over after \u
    bool atGroupStart_ = false;
    bool starred_ = false;
    bool ended_ = false;
};

} // namespace

// The stream's name is what failures report. The reader lives only for this one read.
QString rtfDocumentText(GsfInput* input, const AnsiCodePage& ansiCodePage, const ReadLimits& limits)
{
    InputStream stream(input, u"the RTF text"_s);
    return RtfReader(stream, ansiCodePage, limits).read();
}

} // namespace glyphtally
