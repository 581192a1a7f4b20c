#include "documents/RtfText.h"

#include "documents/DocumentFailures.h"
#include "documents/InputStream.h"
#include "documents/JohabDecoder.h"
#include "documents/RtfTokenizer.h"
#include "documents/StoryText.h"
#include "platform/Failure.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// What a control word does here; words not listed change only formatting or layout.
enum class Control {
    None,
    Character,          // stands for a character or a fixed text
    SkippedDestination, // opens a group that holds no main-story text
    NestedTableProperties,
    Binary,
    Unicode,
    UnicodeSkip,
    Font,
    FontTable,
    FontCharset,
    FontCodePage,
    DefaultFont,
    Hidden,
    Deleted,
    Plain,
    AnsiCodePage,
    Mac,
    Pc,
    Pca,
};

struct ControlMeaning
{
    Control control = Control::None;
    QStringView text; // Character: the text it stands for
};

// The meanings of control words by name: an open-addressed table, since the lookup is made
// once for every control word of a document and most words are not in it.
class ControlTable
{
public:
    void add(std::string_view word, ControlMeaning meaning)
    {
        std::size_t slot = hash(word);
        while (!slots_[slot].word.empty())
            slot = (slot + 1) % Slots;
        slots_[slot] = {word, meaning};
    }

    const ControlMeaning& find(std::string_view word) const
    {
        for (std::size_t slot = hash(word);; slot = (slot + 1) % Slots) {
            const Slot& candidate = slots_[slot];
            if (candidate.word.empty() || candidate.word == word)
                return candidate.meaning;
        }
    }

private:
    static constexpr std::size_t Slots = 512; // several times the words listed

    // FNV-1a
    static std::size_t hash(std::string_view word)
    {
        std::uint32_t value = 2166136261U;
        for (const char c : word)
            value = (value ^ static_cast<unsigned char>(c)) * 16777619U;
        return value % Slots;
    }

    struct Slot
    {
        std::string_view word;
        ControlMeaning meaning;
    };
    std::array<Slot, Slots> slots_{};
};

const ControlMeaning& meaningOf(QByteArrayView word)
{
    static const ControlTable meanings = [] {
        ControlTable table;
        for (const auto& [name, meaning] : std::initializer_list<std::pair<std::string_view, ControlMeaning>>{
                 {"par", {Control::Character, u"\r"}},
                 {"sect", {Control::Character, u"\f"}},
                 {"page", {Control::Character, u"\f"}},
                 {"line", {Control::Character, u"\v"}},
                 {"column", {Control::Character, u"\x0E"}},
                 {"tab", {Control::Character, u"\t"}},
                 {"cell", {Control::Character, u"\r\a"}},
                 {"row", {Control::Character, u"\r\a"}},
                 {"nestcell", {Control::Character, u"\r\a"}},
                 {"nestrow", {Control::Character, u"\r\a"}},
                 {"chftn", {Control::Character, u"\x02"}},
                 {"chatn", {Control::Character, u"\x05"}},
                 {"emdash", {Control::Character, u"\u2014"}},
                 {"endash", {Control::Character, u"\u2013"}},
                 {"emspace", {Control::Character, u"\u2003"}},
                 {"enspace", {Control::Character, u"\u2002"}},
                 {"qmspace", {Control::Character, u"\u2005"}},
                 {"bullet", {Control::Character, u"\u2022"}},
                 {"lquote", {Control::Character, u"\u2018"}},
                 {"rquote", {Control::Character, u"\u2019"}},
                 {"ldblquote", {Control::Character, u"\u201C"}},
                 {"rdblquote", {Control::Character, u"\u201D"}},
                 {"zwj", {Control::Character, u"\u200D"}},
                 {"zwnj", {Control::Character, u"\u200C"}},
                 {"ltrmark", {Control::Character, u"\u200E"}},
                 {"rtlmark", {Control::Character, u"\u200F"}},
                 {"nesttableprops", {Control::NestedTableProperties, {}}},
                 {"bin", {Control::Binary, {}}},
                 {"u", {Control::Unicode, {}}},
                 {"uc", {Control::UnicodeSkip, {}}},
                 {"f", {Control::Font, {}}},
                 {"fonttbl", {Control::FontTable, {}}},
                 {"fcharset", {Control::FontCharset, {}}},
                 {"cpg", {Control::FontCodePage, {}}},
                 {"deff", {Control::DefaultFont, {}}},
                 {"v", {Control::Hidden, {}}},
                 {"deleted", {Control::Deleted, {}}},
                 {"plain", {Control::Plain, {}}},
                 {"ansicpg", {Control::AnsiCodePage, {}}},
                 {"mac", {Control::Mac, {}}},
                 {"pc", {Control::Pc, {}}},
                 {"pca", {Control::Pca, {}}},
             })
            table.add(name, meaning);
        // Groups that hold no main-story text (\nonesttables: a copy of the nested tables for
        // readers without them). Any group opened with \* is skipped as well.
        for (const char* skipped : {"colortbl",  "stylesheet", "info",         "listtable",  "listoverridetable",
                                    "revtbl",    "rsidtbl",    "filetbl",      "header",     "headerl",
                                    "headerr",   "headerf",    "footer",       "footerl",    "footerr",
                                    "footerf",   "footnote",   "annotation",   "atnid",      "atnauthor",
                                    "atnref",    "atndate",    "atnicn",       "atntime",    "pict",
                                    "objdata",   "objclass",   "fldinst",      "pntext",     "pntxta",
                                    "pntxtb",    "listtext",   "ftnsep",       "ftnsepc",    "ftncn",
                                    "aftnsep",   "aftnsepc",   "aftncn",       "shp",        "shpgrp",
                                    "shpinst",   "shptxt",     "shprslt",      "nonshppict", "do",
                                    "template",  "xe",         "tc",           "txe",        "private",
                                    "userprops", "docvar",     "latentstyles", "themedata",  "colorschememapping",
                                    "datastore", "generator",  "xmlnstbl",     "pgdsctbl",   "falt",
                                    "panose",    "fontemb",    "fontfile",     "title",      "subject",
                                    "author",    "operator",   "keywords",     "comment",    "doccomm",
                                    "creatim",   "revtim",     "printim",      "buptim",     "nonesttables"})
            table.add(skipped, ControlMeaning{Control::SkippedDestination, {}});
        return table;
    }();
    return meanings.find(std::string_view(word.data(), static_cast<std::size_t>(word.size())));
}

QStringView characterOfSymbol(char symbol)
{
    switch (symbol) {
    case '~':
        return u"\u00A0";
    case '-':
        return u"\x1F";
    case '_':
        return u"\x1E";
    case '\t':
        return u"\t";
    default:
        return {};
    }
}

// Pseudo page numbers of a font's text: the document's page, or the symbol character set.
constexpr int DocumentPage = 0;
constexpr int SymbolPage = -1;

// The code page that text in a font of a Windows character set (\fcharset) is written in.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 2:
        return SymbolPage;
    case 77:
        return 10000; // Mac Roman
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return DocumentPage; // ANSI, default, and sets without a page of their own
    }
}

// Turns the 8-bit text of one code page into characters; a decoding's converter is clean
// after every last piece, so one decoding serves every run of text in its page.
class PageDecoding
{
public:
    // The symbol character set: Word holds a symbol font's characters in the private use
    // area at U+F000 plus their byte, as it does for the characters of w:sym and \uN.
    PageDecoding() = default;
    explicit PageDecoding(AnsiCodePage page)
        : page_(std::make_unique<AnsiCodePage>(std::move(page))),
          decoder_(std::make_unique<AnsiCodePage::StreamDecoder>(*page_))
    {}
    explicit PageDecoding(std::unique_ptr<JohabDecoder> johab) : johab_(std::move(johab)) {}

    void decode(QByteArrayView bytes, bool last, QString& out)
    {
        if (decoder_) {
            decoder_->decode(bytes, last, out);
            return;
        }
        if (johab_) {
            johab_->decode(bytes, last, out);
            return;
        }
        for (const char byte : bytes) {
            const auto value = static_cast<unsigned char>(byte);
            out.append(QChar(static_cast<char16_t>(value < 0x20 ? value : 0xF000 + value)));
        }
    }

private:
    std::unique_ptr<AnsiCodePage> page_;
    std::unique_ptr<AnsiCodePage::StreamDecoder> decoder_;
    std::unique_ptr<JohabDecoder> johab_;
};

// Code pages by number, each looked up once whether ICU has it or not: a document may name
// the same page, or the same unknown page, at every font change.
class CodePages
{
public:
    // The decoding of page number, or null when it cannot be found.
    PageDecoding* find(int number)
    {
        if (number == SymbolPage)
            return &symbol_;
        if (number <= 0 || number > MaxPageNumber)
            return nullptr;
        auto known = pages_.find(number);
        if (known == pages_.end()) {
            std::unique_ptr<PageDecoding> decoding;
            try {
                decoding = std::make_unique<PageDecoding>(AnsiCodePage(u"windows-"_s + QString::number(number)));
            } catch (const Failure&) {
                // not known to ICU: remembered as missing, but for Johab, decoded here
                if (number == JohabPage)
                    decoding = std::make_unique<PageDecoding>(std::make_unique<JohabDecoder>());
            }
            known = pages_.emplace(number, std::move(decoding)).first;
        }
        return known->second.get();
    }

private:
    // Windows code page numbers stay below this; larger ones are not looked up at all.
    static constexpr int MaxPageNumber = 65535;
    static constexpr int JohabPage = 1361;

    std::map<int, std::unique_ptr<PageDecoding>> pages_;
    PageDecoding symbol_;
};

// A font table entry's text encoding: its \cpg, else the page of its \fcharset.
struct FontEncoding
{
    int charsetPage = DocumentPage;
    int codePage = 0; // \cpg, 0 when not given
};

struct GroupState
{
    bool skipped = false;
    bool fontTable = false; // read for the fonts' character sets, never text
    bool hidden = false;    // \v
    bool deleted = false;   // a tracked deletion
    int unicodeSkip = 1;    // \uc
    int font = -1;          // \f; -1 for the document's default font
};

class RtfReader
{
public:
    RtfReader(InputStream& stream, const AnsiCodePage& ansiCodePage, const ReadLimits& limits)
        : tokenizer_(stream), readerPage_(ansiCodePage), documentPage_(&readerPage_), story_(limits.maxTextBytes),
          maxDepth_(limits.maxXmlDepth)
    {}

    QString read()
    {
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
    bool emitting() const
    {
        const GroupState& current = groups_.back();
        return !current.skipped && !current.fontTable && !current.hidden && !current.deleted;
    }

    void handle(const RtfToken& token)
    {
        switch (token.kind) {
        case RtfToken::Kind::GroupStart:
            flushBytes();
            pendingSkip_ = 0;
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
            atGroupStart_ = false;
            textBytes(token.word);
            return;
        case RtfToken::Kind::HexByte:
            atGroupStart_ = false;
            textBytes(QByteArrayView(&token.character, 1));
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

    // Bytes of text, decoded later together with their neighbours, so that a double-byte
    // character's two bytes meet however they were written (\'81\'40, \'83A, \'95\\).
    void textBytes(QByteArrayView text)
    {
        if (pendingSkip_ > 0) {
            const int skipped = static_cast<int>(std::min<qsizetype>(pendingSkip_, text.size()));
            pendingSkip_ -= skipped;
            text = text.sliced(skipped);
        }
        if (text.isEmpty() || !emitting())
            return;
        bytes_.append(text);
        if (bytes_.size() >= MaxPendingBytes)
            decodeBytes(false);
    }

    void controlSymbol(char symbol)
    {
        const bool destinationMark = symbol == '*' && atGroupStart_;
        atGroupStart_ = false;
        if (destinationMark) {
            starred_ = true;
            return;
        }
        if (symbol == '\\' || symbol == '{' || symbol == '}') {
            textBytes(QByteArrayView(&symbol, 1));
            return;
        }
        flushBytes();
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        if (symbol == '\r' || symbol == '\n')
            put(u"\r");
        else
            put(characterOfSymbol(symbol));
    }

    void controlWord(const RtfToken& token)
    {
        const bool destination = atGroupStart_ || starred_;
        const bool starred = starred_;
        atGroupStart_ = false;
        starred_ = false;
        flushBytes();
        const ControlMeaning& meaning = meaningOf(token.word);
        if (meaning.control == Control::Binary) {
            // Raw bytes: passed over whole, never read as text or as a skipped character.
            tokenizer_.skipBinary(std::max(token.parameter, 0));
            return;
        }
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        if (destination && (starred || meaning.control == Control::SkippedDestination)) {
            // A nested table's row end stands inside its (starred) properties group.
            if (meaning.control == Control::NestedTableProperties)
                put(u"\r\a");
            state().skipped = true;
            return;
        }
        if (state().skipped)
            return;
        if (state().fontTable) {
            fontTableWord(meaning.control, token.parameter);
            return;
        }
        const bool on = !token.hasParameter || token.parameter != 0;
        switch (meaning.control) {
        case Control::Character:
            put(meaning.text);
            break;
        case Control::Unicode:
            if (emitting())
                story_.append(
                    QChar(static_cast<char16_t>(token.parameter < 0 ? token.parameter + 65536 : token.parameter)));
            pendingSkip_ = state().unicodeSkip;
            break;
        case Control::UnicodeSkip:
            state().unicodeSkip = std::max(token.parameter, 0);
            break;
        case Control::Font:
            state().font = token.parameter;
            break;
        case Control::Hidden:
            state().hidden = on;
            break;
        case Control::Deleted:
            state().deleted = on;
            break;
        case Control::Plain:
            state().hidden = false;
            state().deleted = false;
            state().font = -1;
            break;
        case Control::FontTable:
            if (destination)
                state().fontTable = true;
            break;
        case Control::DefaultFont:
            defaultFont_ = token.parameter;
            break;
        case Control::AnsiCodePage:
            if (token.hasParameter)
                useDocumentPage(token.parameter);
            break;
        case Control::Mac:
            useDocumentPage(10000);
            break;
        case Control::Pc:
            useDocumentPage(437);
            break;
        case Control::Pca:
            useDocumentPage(850);
            break;
        default:
            break;
        }
    }

    // Inside the font table: \fN opens a font's entry, \fcharset and \cpg give its page.
    void fontTableWord(Control control, int parameter)
    {
        if (control == Control::Font) {
            tableFont_ = parameter;
            return;
        }
        if ((control != Control::FontCharset && control != Control::FontCodePage) || tableFont_ < 0)
            return;
        auto entry = fonts_.find(tableFont_);
        if (entry == fonts_.end()) {
            if (fonts_.size() >= MaxFonts)
                return;
            entry = fonts_.emplace(tableFont_, FontEncoding{}).first;
        }
        if (control == Control::FontCodePage)
            entry->second.codePage = parameter;
        else
            entry->second.charsetPage = codePageOfCharset(parameter);
    }

    // An unknown page keeps the one in use.
    void useDocumentPage(int number)
    {
        if (PageDecoding* page = pages_.find(number))
            documentPage_ = page;
    }

    // The decoding of the current font's text: its \cpg, else its character set's page,
    // else the document's page.
    PageDecoding& currentDecoding()
    {
        const int font = state().font < 0 ? defaultFont_ : state().font;
        const auto entry = fonts_.find(font);
        if (entry != fonts_.end()) {
            if (PageDecoding* page = pages_.find(entry->second.codePage))
                return *page;
            if (PageDecoding* page = pages_.find(entry->second.charsetPage))
                return *page;
        }
        return *documentPage_;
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
        decoded_.clear();
        currentDecoding().decode(bytes_, last, decoded_);
        story_.append(decoded_);
        bytes_.clear();
    }

    static constexpr qsizetype MaxPendingBytes = 4096;
    // A font table larger than any real one is read no further.
    static constexpr std::size_t MaxFonts = 32768;

    RtfTokenizer tokenizer_;
    CodePages pages_;
    PageDecoding readerPage_;
    PageDecoding* documentPage_;                  // the reader's page until \ansicpg names another
    std::unordered_map<int, FontEncoding> fonts_; // by font number, only those with a page
    int defaultFont_ = -1;                        // \deff
    int tableFont_ = -1;                          // the font table entry being read
    QString decoded_;
    StoryText story_;
    int maxDepth_;
    std::vector<GroupState> groups_{GroupState{}};
    QByteArray bytes_;    // text bytes waiting to be decoded together
    int pendingSkip_ = 0; // characters still to pass over after \u
    bool atGroupStart_ = false;
    bool starred_ = false;
    bool ended_ = false;
};

} // namespace

QString rtfDocumentText(GsfInput* input, const AnsiCodePage& ansiCodePage, const ReadLimits& limits)
{
    InputStream stream(input, u"the RTF text"_s);
    return RtfReader(stream, ansiCodePage, limits).read();
}

} // namespace glyphtally
