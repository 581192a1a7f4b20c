#include "documents/WordprocessingMlText.h"

#include "documents/FieldNesting.h"
#include "documents/StoryText.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr QStringView Transitional = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr QStringView Strict = u"http://purl.oclc.org/ooxml/wordprocessingml/main";
constexpr QStringView MathTransitional = u"http://schemas.openxmlformats.org/officeDocument/2006/math";
constexpr QStringView MathStrict = u"http://purl.oclc.org/ooxml/officeDocument/math";
constexpr QStringView MarkupCompatibility = u"http://schemas.openxmlformats.org/markup-compatibility/2006";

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

// A toggle property is on unless its value says off.
bool toggleIsOn(QStringView value)
{
    return value.isEmpty() || !(value == u"0" || value == u"false" || value == u"off");
}

class WordprocessingMlWalk
{
public:
    WordprocessingMlWalk(XmlPartReader& part, const ReadLimits& limits) : part_(part), story_(limits.maxTextBytes) {}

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
    };

    Role parentRole() const { return open_.empty() ? Role::Other : open_.back().role; }
    Open* innermost(Role role)
    {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it)
            if (it->role == role)
                return &*it;
        return nullptr;
    }
    bool visible() const { return !runHidden_ && fields_.inResult(); }
    QString attribute(QStringView name) const { return part_.attribute(namespace_, name); }

    void startElement()
    {
        const QStringView ns = part_.namespaceUri();
        const QStringView name = part_.name();
        if (ns == Transitional || ns == Strict) {
            namespace_ = ns == Strict ? Strict : Transitional;
            wordElement(name);
        } else if (ns == MarkupCompatibility) {
            compatibilityElement(name);
        } else if ((ns == MathTransitional || ns == MathStrict) && name == u"t") {
            open_.push_back({Role::Text});
        } else if (inBody_) {
            // Unknown wrappers (custom XML and the like) may hold body content.
            open_.push_back({Role::Other});
        } else {
            part_.skipElement();
        }
    }

    void compatibilityElement(QStringView name)
    {
        Open* alternate = parentRole() == Role::AlternateContent ? &open_.back() : nullptr;
        if (name == u"AlternateContent") {
            open_.push_back({Role::AlternateContent});
        } else if (alternate && (name == u"Choice" || name == u"Fallback") && !alternate->choiceTaken) {
            // Only one of the alternatives is the content.
            alternate->choiceTaken = true;
            open_.push_back({Role::Other});
        } else {
            part_.skipElement();
        }
    }

    void wordElement(QStringView name)
    {
        const Role parent = parentRole();
        if (parent == Role::ParagraphProperties) {
            if (name == u"rPr")
                open_.push_back({Role::ParagraphMarkProperties});
            else {
                if (name == u"sectPr")
                    innermost(Role::Paragraph)->sectionEnd = true;
                part_.skipElement();
            }
            return;
        }
        if (parent == Role::ParagraphMarkProperties) {
            if (name == u"del" || name == u"moveFrom")
                innermost(Role::Paragraph)->paragraphMarkGone = true;
            part_.skipElement();
            return;
        }
        if (parent == Role::RunProperties) {
            if (name == u"vanish")
                runHidden_ = toggleIsOn(attribute(u"val"));
            part_.skipElement();
            return;
        }
        if (name == u"body") {
            inBody_ = true;
            open_.push_back({Role::Body});
        } else if (!inBody_) {
            if (name == u"document")
                open_.push_back({Role::Other});
            else
                part_.skipElement();
        } else if (name == u"p") {
            open_.push_back({Role::Paragraph});
        } else if (name == u"pPr" && parent == Role::Paragraph) {
            open_.push_back({Role::ParagraphProperties});
        } else if (name == u"r") {
            runHidden_ = false;
            open_.push_back({Role::Run});
        } else if (name == u"rPr" && parent == Role::Run) {
            open_.push_back({Role::RunProperties});
        } else if (name == u"t") {
            open_.push_back({Role::Text});
        } else if (name == u"tc") {
            open_.push_back({Role::Cell, story_.size()});
        } else if (name == u"tr") {
            open_.push_back({Role::Row});
        } else if (name == u"fldChar") {
            fieldCharacter(attribute(u"fldCharType"));
            part_.skipElement();
        } else if (isSkippedContent(name)) {
            part_.skipElement();
        } else if (name == u"ruby") {
            // Phonetic guide: its base runs are text, its guide (rt) is not.
            open_.push_back({Role::Other});
        } else if (parent == Role::Run) {
            runContent(name);
            part_.skipElement();
        } else {
            open_.push_back({Role::Other});
        }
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
        return !value.isNull() && toggleIsOn(value);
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
        const Open closed = open_.back();
        open_.pop_back();
        switch (closed.role) {
        case Role::Paragraph:
            if (closed.paragraphMarkGone)
                break;
            if (visible())
                story_.append(closed.sectionEnd ? u'\f' : u'\r');
            break;
        case Role::Run:
            runHidden_ = false;
            break;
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
    StoryText story_;
    std::vector<Open> open_;
    FieldNesting fields_;
    QStringView namespace_ = Transitional;
    bool inBody_ = false;
    bool runHidden_ = false;
};

} // namespace

QString wordprocessingMlText(XmlPartReader& part, const ReadLimits& limits)
{
    return WordprocessingMlWalk(part, limits).read();
}

} // namespace glyphtally
