#include "documents/WordprocessingMlText.h"

#include "documents/DocumentFailures.h"
#include "documents/FieldNesting.h"
#include "documents/MarkupCompatibility.h"
#include "documents/StoryText.h"
#include "documents/XmlNamespaces.h"

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// The namespaces this reader understands, as Markup Compatibility asks: WordprocessingML
// and math, which it reads, and the relationships, drawings (DrawingML, VML) and pictures
// of the same first edition, which it knowingly passes over.
std::vector<QStringView> understoodNamespaces()
{
    return {
        xmlns::WordprocessingMl,
        xmlns::WordprocessingMlStrict,
        xmlns::Math,
        xmlns::MathStrict,
        u"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
        u"http://purl.oclc.org/ooxml/officeDocument/relationships",
        u"http://schemas.openxmlformats.org/drawingml/2006/main",
        u"http://purl.oclc.org/ooxml/drawingml/main",
        u"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
        u"http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing",
        u"http://schemas.openxmlformats.org/drawingml/2006/picture",
        u"http://purl.oclc.org/ooxml/drawingml/picture",
        u"urn:schemas-microsoft-com:vml",
        u"urn:schemas-microsoft-com:office:office",
        u"urn:schemas-microsoft-com:office:word",
    };
}

// What an open element means to the walk; the walk keeps one per open element.
enum class Role {
    Other,
    Body,
    Paragraph,
    ParagraphProperties,
    ParagraphMarkProperties,
    Run,
    RunProperties,
    Text,
    Cell,
    Row,
    AlternateContent,
};

// The formatting of a run, or of a paragraph's mark, that bears on hiding it.
struct RunFormatting
{
    QString characterStyle;
    std::optional<bool> vanish;
    bool specVanish = false; // always hidden
};

class WordprocessingMlWalk
{
public:
    WordprocessingMlWalk(XmlPartReader& part, const WordprocessingStyles& styles, const ReadLimits& limits)
        : part_(part), styles_(styles), story_(limits.maxTextBytes), compatibility_(understoodNamespaces())
    {}

    QString read()
    {
        walkTokens(part_, *this);
        return std::move(story_).finish();
    }

private:
    template <typename Walk> friend void glyphtally::walkTokens(XmlPartReader& part, Walk& walk);

    struct Open
    {
        Role role;
        qsizetype start = 0;            // Cell: where its text began
        bool paragraphMarkGone = false; // Paragraph: its mark was deleted
        bool sectionEnd = false;        // Paragraph: it ends a section
        bool choiceTaken = false;       // AlternateContent: one choice was read
        bool hidden = false;            // Run: its formatting hides it
    };

    Role parentRole() const { return open_.empty() ? Role::Other : open_.back().role; }
    Open* innermost(Role role)
    {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it)
            if (it->role == role)
                return &*it;
        return nullptr;
    }
    bool visible() const { return !hidden_ && fields_.inResult(); }
    QString attribute(QStringView name) const { return part_.attribute(namespace_, name); }

    void enter(Role role, qsizetype start = 0)
    {
        open_.push_back({role, start});
        compatibility_.enter(part_, int(open_.size()));
    }

    void startElement()
    {
        const QStringView ns = part_.namespaceUri();
        const QStringView name = part_.name();
        if (!rootSeen_) {
            rootSeen_ = true;
            if (!xmlns::isWordprocessingMl(ns) || name != u"document")
                throw documentfailures::damaged(u"its main document part "_s + part_.partName() +
                                                u" is not a WordprocessingML document"_s);
        }
        if (xmlns::isWordprocessingMl(ns)) {
            namespace_ = ns == xmlns::WordprocessingMlStrict ? xmlns::WordprocessingMlStrict : xmlns::WordprocessingMl;
            wordElement(name);
        } else if (ns == xmlns::MarkupCompatibility) {
            compatibilityElement(name);
        } else if ((ns == xmlns::Math || ns == xmlns::MathStrict) && name == u"t") {
            enter(Role::Text);
        } else if (!compatibility_.understands(ns) && compatibility_.ignorable(ns)) {
            if (compatibility_.contentProcessed(ns, name))
                enter(Role::Other);
            else
                part_.skipElement();
        } else if (inBody_) {
            // Unknown wrappers (custom XML and the like) may hold body content.
            enter(Role::Other);
        } else {
            part_.skipElement();
        }
    }

    // Of the alternatives, the first choice whose required namespaces the reader
    // understands is the content, else the fallback.
    void compatibilityElement(QStringView name)
    {
        Open* alternate = parentRole() == Role::AlternateContent ? &open_.back() : nullptr;
        if (name == u"AlternateContent") {
            enter(Role::AlternateContent);
        } else if (alternate && !alternate->choiceTaken &&
                   (name == u"Fallback" || (name == u"Choice" && compatibility_.choiceUnderstood(part_)))) {
            alternate->choiceTaken = true;
            enter(Role::Other);
        } else {
            part_.skipElement();
        }
    }

    void wordElement(QStringView name)
    {
        const Role parent = parentRole();
        if (parent == Role::ParagraphProperties) {
            if (name == u"rPr") {
                enter(Role::ParagraphMarkProperties);
                return;
            }
            if (name == u"pStyle")
                paragraphStyle_ = attribute(u"val");
            else if (name == u"sectPr")
                innermost(Role::Paragraph)->sectionEnd = true;
            part_.skipElement();
            return;
        }
        if (parent == Role::ParagraphMarkProperties) {
            if (name == u"del" || name == u"moveFrom")
                innermost(Role::Paragraph)->paragraphMarkGone = true;
            else
                runProperty(mark_, name);
            part_.skipElement();
            return;
        }
        if (parent == Role::RunProperties) {
            runProperty(run_, name);
            part_.skipElement();
            return;
        }
        if (name == u"body") {
            inBody_ = true;
            enter(Role::Body);
        } else if (!inBody_) {
            if (name == u"document")
                enter(Role::Other);
            else
                part_.skipElement();
        } else if (name == u"p") {
            paragraphStyle_.clear();
            mark_ = {};
            takeParagraphStyle();
            enter(Role::Paragraph);
        } else if (name == u"pPr" && parent == Role::Paragraph) {
            enter(Role::ParagraphProperties);
        } else if (name == u"r") {
            run_ = {};
            hidden_ = hiddenBy(run_);
            enter(Role::Run);
            open_.back().hidden = hidden_;
        } else if (name == u"rPr" && parent == Role::Run) {
            enter(Role::RunProperties);
        } else if (name == u"t") {
            enter(Role::Text);
        } else if (name == u"tc") {
            enter(Role::Cell, story_.size());
        } else if (name == u"tr") {
            enter(Role::Row);
        } else if (name == u"fldChar") {
            fieldCharacter(attribute(u"fldCharType"));
            part_.skipElement();
        } else if (isSkippedContent(name)) {
            part_.skipElement();
        } else if (name == u"ruby") {
            // Phonetic guide: its base runs are text, its guide (rt) is not.
            enter(Role::Other);
        } else if (parent == Role::Run) {
            runContent(name);
            part_.skipElement();
        } else {
            enter(Role::Other);
        }
    }

    void runProperty(RunFormatting& formatting, QStringView name) const
    {
        if (name == u"rStyle")
            formatting.characterStyle = attribute(u"val");
        else if (name == u"vanish")
            formatting.vanish = wordToggleIsOn(attribute(u"val"));
        else if (name == u"specVanish")
            formatting.specVanish = wordToggleIsOn(attribute(u"val"));
    }

    // Direct formatting decides over the styles when it says either way.
    bool hiddenBy(const RunFormatting& formatting) const
    {
        if (formatting.specVanish)
            return true;
        if (formatting.vanish)
            return *formatting.vanish;
        return formatting.characterStyle.isEmpty() ? paragraphHidden_
                                                   : styles_.hidden(paragraphStyle_, formatting.characterStyle);
    }
    // Once the paragraph's style is known: what its styles say of text without any more.
    void takeParagraphStyle()
    {
        paragraphHidden_ = styles_.hidden(paragraphStyle_, {});
        hidden_ = paragraphHidden_;
    }

    // Elements whose content is not main-story text.
    static bool isSkippedContent(QStringView name)
    {
        static const QStringView skipped[] = {
            u"del",         u"moveFrom",  u"delText",  u"instrText", u"delInstrText", u"drawing", u"pict",   u"object",
            u"txbxContent", u"sdtPr",     u"sdtEndPr", u"tblPr",     u"tblGrid",      u"trPr",    u"tcPr",   u"sectPr",
            u"rPrChange",   u"pPrChange", u"fldData",  u"altChunk",  u"pPr",          u"rt",      u"rubyPr",
        };
        for (QStringView s : skipped)
            if (name == s)
                return true;
        return false;
    }

    void runContent(QStringView name)
    {
        if (!visible())
            return;
        if (name == u"tab" || name == u"ptab")
            story_.append(u'\t');
        else if (name == u"br")
            story_.append(breakCharacter(attribute(u"type")));
        else if (name == u"cr")
            story_.append(u'\v');
        else if (name == u"noBreakHyphen")
            story_.append(QChar(0x1E));
        else if (name == u"softHyphen")
            story_.append(QChar(0x1F));
        else if (name == u"sym")
            symbol(attribute(u"char"));
        else if ((name == u"footnoteReference" || name == u"endnoteReference") && !customMarkFollows())
            story_.append(QChar(0x02));
        // A comment's anchor, as binary Word and RTF documents give it.
        else if (name == u"commentReference")
            story_.append(QChar(0x05));
    }

    // A note reference with a mark of its own has that mark as text in the next run.
    bool customMarkFollows() const
    {
        const QString value = attribute(u"customMarkFollows");
        return !value.isNull() && wordToggleIsOn(value);
    }

    static QChar breakCharacter(QStringView type)
    {
        if (type == u"page")
            return u'\f';
        if (type == u"column")
            return QChar(0x0E);
        return u'\v';
    }

    void symbol(QStringView code)
    {
        bool ok = false;
        const uint value = code.toUInt(&ok, 16);
        if (ok && value > 0 && value <= 0xFFFF)
            story_.append(QChar(static_cast<char16_t>(value)));
    }

    void fieldCharacter(QStringView type)
    {
        if (type == u"begin")
            fields_.begin();
        else if (type == u"separate")
            fields_.separate();
        else if (type == u"end")
            fields_.end();
    }

    void characters(QStringView text)
    {
        if (!open_.empty() && open_.back().role == Role::Text && visible())
            story_.append(text);
    }

    void endElement()
    {
        if (open_.empty())
            return;
        compatibility_.leave(int(open_.size()));
        const Open closed = open_.back();
        open_.pop_back();
        switch (closed.role) {
        case Role::Paragraph:
            if (!closed.paragraphMarkGone && !hiddenBy(mark_) && fields_.inResult())
                story_.append(closed.sectionEnd ? u'\f' : u'\r');
            hidden_ = false;
            break;
        case Role::ParagraphProperties:
            takeParagraphStyle();
            break;
        case Role::RunProperties:
            hidden_ = hiddenBy(run_);
            innermost(Role::Run)->hidden = hidden_;
            break;
        case Role::Run: {
            // A run may hold runs (a phonetic guide's base): the one around it goes on.
            const Open* outer = innermost(Role::Run);
            hidden_ = outer ? outer->hidden : paragraphHidden_;
            break;
        }
        case Role::Cell:
            story_.endCell(closed.start);
            break;
        case Role::Row:
            story_.appendCellEnd();
            break;
        case Role::Body:
            inBody_ = false;
            break;
        default:
            break;
        }
    }

    XmlPartReader& part_;
    const WordprocessingStyles& styles_;
    StoryText story_;
    std::vector<Open> open_;
    FieldNesting fields_;
    MarkupCompatibility compatibility_;
    QStringView namespace_ = xmlns::WordprocessingMl;
    bool rootSeen_ = false;
    bool inBody_ = false;
    QString paragraphStyle_;
    bool paragraphHidden_ = false; // its styles hide text that says no more
    RunFormatting mark_;           // of the paragraph's mark
    RunFormatting run_;
    bool hidden_ = false; // what is read now is hidden by its formatting
};

} // namespace

QString wordprocessingMlText(XmlPartReader& part, const WordprocessingStyles& styles, const ReadLimits& limits)
{
    return WordprocessingMlWalk(part, styles, limits).read();
}

} // namespace glyphtally
