#include "documents/OpenDocumentText.h"

#include "documents/StoryText.h"
#include "documents/XmlNamespaces.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

using xmlns::Office;
using xmlns::Table;
using xmlns::Text;

// text:s repeats a space; a count beyond this is taken for damage, not meaning.
constexpr qint64 MaxSpaceCount = 1 << 16;

enum class Role { Other, Paragraph, Cell, Row };

bool isCollapsibleSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Whether a field's condition (as "ooow:1") is true as written, when it says nothing but
// true or false.
bool conditionIsTrue(QStringView condition)
{
    const qsizetype colon = condition.indexOf(u':');
    const QStringView value = condition.sliced(colon + 1).trimmed();
    return value == u"1" || value.compare(u"true", Qt::CaseInsensitive) == 0;
}

// Elements of text:... with no main-story text, or text that is not the main story's.
bool isSkippedText(QStringView name)
{
    static const QStringView skipped[] = {
        u"tracked-changes",
        u"note-body",
        u"note-citation",
        u"sequence-decls",
        u"variable-decls",
        u"user-field-decls",
        u"dde-connection-decls",
        u"table-of-content-source",
        u"illustration-index-source",
        u"alphabetical-index-source",
        u"number",
        u"index-title-template",
        u"ruby-text",
    };
    return std::find(std::begin(skipped), std::end(skipped), name) != std::end(skipped);
}

class OpenDocumentWalk
{
public:
    OpenDocumentWalk(XmlPartReader& part, OpenDocumentStyles& styles, const ReadLimits& limits)
        : part_(part), styles_(styles), limits_(limits), story_(limits.maxTextBytes)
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
        qsizetype start = 0;        // Cell, Paragraph: where its text began
        bool hidden = false;        // its text is hidden, by its styles or its section's
        bool sectionHidden = false; // it is in a hidden section, which no style shows
    };

    const Open* innermost() const { return open_.empty() ? nullptr : &open_.back(); }
    bool visible() const { return !(open_.empty() ? false : open_.back().hidden) && !paragraphHiddenByField_; }
    QString styleName() const { return part_.attribute(Text, u"style-name"); }

    // An element within the current one: hidden as it is, unless a style of its own says.
    void enter(Role role, std::optional<bool> styleHides = std::nullopt, bool sectionHides = false)
    {
        const Open* outer = innermost();
        Open open{role};
        open.start = story_.size();
        open.sectionHidden = sectionHides || (outer && outer->sectionHidden);
        open.hidden = open.sectionHidden || styleHides.value_or(outer && outer->hidden);
        open_.push_back(open);
    }

    void startElement()
    {
        const QStringView ns = part_.namespaceUri();
        const QStringView name = part_.name();
        if (!inText_) {
            if (ns == Office && (name == u"automatic-styles" || name == u"styles")) {
                styles_.readStyles(part_, limits_);
                return;
            }
            if (ns == Office && name == u"text")
                inText_ = true;
            else if (!(ns == Office && (name == u"document-content" || name == u"body" || name == u"document"))) {
                part_.skipElement();
                return;
            }
            enter(Role::Other);
            return;
        }
        if (ns == Text)
            textElement(name);
        else if (ns == Table)
            tableElement(name);
        else if (ns == Office && name != u"annotation" && name != u"annotation-end" && name != u"forms")
            enter(Role::Other);
        else
            // Frames, shapes, annotations, forms and anything unknown.
            part_.skipElement();
    }

    void textElement(QStringView name)
    {
        if (name == u"p" || name == u"h") {
            ++paragraphDepth_;
            afterSpace_ = true; // leading white space of a paragraph is dropped
            paragraphHiddenByField_ = false;
            enter(Role::Paragraph, styles_.paragraphHidden(styleName()).value_or(false));
            return;
        }
        if (name == u"span") {
            enter(Role::Other, styles_.textHidden(styleName()));
            return;
        }
        if (name == u"section") {
            enter(Role::Other, std::nullopt, part_.attribute(Text, u"display") == u"none");
            return;
        }
        if (name == u"hidden-paragraph") {
            if (fieldHides())
                hideParagraph();
            part_.skipElement();
            return;
        }
        if (name == u"hidden-text") {
            // Its text shows while its condition is false.
            if (fieldHides())
                part_.skipElement();
            else
                enter(Role::Other);
            return;
        }
        if (name == u"note") {
            // The reference mark of an automatically numbered note.
            if (paragraphDepth_ > 0 && visible())
                story_.append(QChar(0x02));
            part_.skipElement();
            return;
        }
        if (isSkippedText(name)) {
            part_.skipElement();
            return;
        }
        if (name == u"s" || name == u"tab" || name == u"line-break") {
            if (paragraphDepth_ > 0 && visible())
                spacing(name);
            part_.skipElement();
            return;
        }
        enter(Role::Other);
    }

    // A conditional field's last result, as saved (text:is-hidden), else its condition
    // when that is plainly true.
    bool fieldHides() const
    {
        const QString saved = part_.attribute(Text, u"is-hidden");
        if (!saved.isNull())
            return saved == u"true";
        return conditionIsTrue(part_.attribute(Text, u"condition"));
    }

    // The paragraph the reader is in is hidden whole: what it gave so far is taken back.
    void hideParagraph()
    {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            if (it->role == Role::Paragraph) {
                story_.truncate(it->start);
                paragraphHiddenByField_ = true;
                pendingSpace_ = false;
                return;
            }
        }
    }

    void spacing(QStringView name)
    {
        commitSpace();
        if (name == u"tab") {
            story_.append(u'\t');
        } else if (name == u"line-break") {
            story_.append(u'\v');
        } else {
            const QString countText = part_.attribute(Text, u"c");
            const qint64 count = countText.isEmpty() ? 1 : std::clamp<qint64>(countText.toLongLong(), 1, MaxSpaceCount);
            story_.append(QString(static_cast<qsizetype>(count), u' '));
        }
        afterSpace_ = false;
    }

    void tableElement(QStringView name)
    {
        if (name == u"table-cell")
            enter(Role::Cell);
        else if (name == u"table-row")
            enter(Role::Row);
        else if (name == u"covered-table-cell")
            part_.skipElement(); // merged away into the cell that covers it
        else
            enter(Role::Other);
    }

    // White space runs collapse to one space, kept only if more text follows in the
    // paragraph.
    void characters(QStringView text)
    {
        if (paragraphDepth_ == 0 || !visible())
            return;
        qsizetype runStart = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!isCollapsibleSpace(text[i]))
                continue;
            if (i > runStart) {
                commitSpace();
                story_.append(text.sliced(runStart, i - runStart));
                afterSpace_ = false;
            }
            runStart = i + 1;
            if (!afterSpace_)
                pendingSpace_ = true;
            afterSpace_ = true;
        }
        if (text.size() > runStart) {
            commitSpace();
            story_.append(text.sliced(runStart));
            afterSpace_ = false;
        }
    }

    void commitSpace()
    {
        if (pendingSpace_)
            story_.append(u' ');
        pendingSpace_ = false;
    }

    void endElement()
    {
        if (open_.empty())
            return;
        const Open closed = open_.back();
        open_.pop_back();
        switch (closed.role) {
        case Role::Paragraph:
            --paragraphDepth_;
            pendingSpace_ = false;
            afterSpace_ = true;
            // The mark goes with the paragraph's own style.
            if (!closed.hidden && !paragraphHiddenByField_)
                story_.appendParagraphEnd();
            paragraphHiddenByField_ = false;
            break;
        case Role::Cell:
            if (!closed.sectionHidden)
                story_.endCell(closed.start);
            break;
        case Role::Row:
            if (!closed.sectionHidden)
                story_.appendCellEnd();
            break;
        case Role::Other:
            break;
        }
    }

    XmlPartReader& part_;
    OpenDocumentStyles& styles_;
    const ReadLimits& limits_;
    StoryText story_;
    std::vector<Open> open_;
    int paragraphDepth_ = 0;
    bool inText_ = false;
    bool afterSpace_ = true;    // the last thing in the paragraph was white space (or its start)
    bool pendingSpace_ = false; // a collapsed space waits for more text
    bool paragraphHiddenByField_ = false;
};

} // namespace

QString openDocumentText(XmlPartReader& part, OpenDocumentStyles& styles, const ReadLimits& limits)
{
    return OpenDocumentWalk(part, styles, limits).read();
}

} // namespace glyphtally
