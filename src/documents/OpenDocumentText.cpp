#include "documents/OpenDocumentText.h"

#include "documents/StoryText.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr QStringView OfficeNs = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr QStringView TextNs = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr QStringView TableNs = u"urn:oasis:names:tc:opendocument:xmlns:table:1.0";

// text:s repeats a space; a count beyond this is taken for damage, not meaning.
constexpr qint64 MaxSpaceCount = 1 << 16;

enum class Role { Other, Paragraph, Cell, Row };

bool isCollapsibleSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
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
        u"hidden-text",
        u"hidden-paragraph",
        u"number",
        u"index-title-template",
        u"ruby-text",
    };
    return std::find(std::begin(skipped), std::end(skipped), name) != std::end(skipped);
}

class OpenDocumentWalk
{
public:
    OpenDocumentWalk(XmlPartReader& part, const ReadLimits& limits) : part_(part), story_(limits.maxTextBytes) {}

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
        qsizetype start = 0; // Cell: where its text began
    };

    void startElement()
    {
        const QStringView ns = part_.namespaceUri();
        const QStringView name = part_.name();
        if (!inText_) {
            if (ns == OfficeNs && name == u"text")
                inText_ = true;
            else if (!(ns == OfficeNs && (name == u"document-content" || name == u"body" || name == u"document"))) {
                part_.skipElement();
                return;
            }
            open_.push_back({Role::Other});
            return;
        }
        if (ns == TextNs)
            textElement(name);
        else if (ns == TableNs)
            tableElement(name);
        else if (ns == OfficeNs && name != u"annotation" && name != u"annotation-end" && name != u"forms")
            open_.push_back({Role::Other});
        else
            // Frames, shapes, annotations, forms and anything unknown.
            part_.skipElement();
    }

    void textElement(QStringView name)
    {
        if (name == u"p" || name == u"h") {
            ++paragraphDepth_;
            afterSpace_ = true; // leading white space of a paragraph is dropped
            open_.push_back({Role::Paragraph});
            return;
        }
        if (name == u"note") {
            // The reference mark of an automatically numbered note.
            if (paragraphDepth_ > 0)
                story_.append(QChar(0x02));
            part_.skipElement();
            return;
        }
        if (isSkippedText(name)) {
            part_.skipElement();
            return;
        }
        if (name == u"s" || name == u"tab" || name == u"line-break") {
            if (paragraphDepth_ > 0)
                spacing(name);
            part_.skipElement();
            return;
        }
        open_.push_back({Role::Other});
    }

    void spacing(QStringView name)
    {
        commitSpace();
        if (name == u"tab") {
            story_.append(u'\t');
        } else if (name == u"line-break") {
            story_.append(u'\v');
        } else {
            const QString countText = part_.attribute(TextNs, u"c");
            const qint64 count = countText.isEmpty() ? 1 : std::clamp<qint64>(countText.toLongLong(), 1, MaxSpaceCount);
            story_.append(QString(static_cast<qsizetype>(count), u' '));
        }
        afterSpace_ = false;
    }

    void tableElement(QStringView name)
    {
        if (name == u"table-cell")
            open_.push_back({Role::Cell, story_.size()});
        else if (name == u"table-row")
            open_.push_back({Role::Row});
        else if (name == u"covered-table-cell")
            part_.skipElement(); // merged away into the cell that covers it
        else
            open_.push_back({Role::Other});
    }

    // White space runs collapse to one space, kept only if more text follows in the
    // paragraph.
    void characters(QStringView text)
    {
        if (paragraphDepth_ == 0)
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
            story_.appendParagraphEnd();
            break;
        case Role::Cell:
            story_.endCell(closed.start);
            break;
        case Role::Row:
            story_.appendCellEnd();
            break;
        case Role::Other:
            break;
        }
    }

    XmlPartReader& part_;
    StoryText story_;
    std::vector<Open> open_;
    int paragraphDepth_ = 0;
    bool inText_ = false;
    bool afterSpace_ = true;    // the last thing in the paragraph was white space (or its start)
    bool pendingSpace_ = false; // a collapsed space waits for more text
};

} // namespace

QString openDocumentText(XmlPartReader& part, const ReadLimits& limits)
{
    return OpenDocumentWalk(part, limits).read();
}

} // namespace glyphtally
