#pragma once

#include "documents/InputStream.h"
#include "documents/ReadLimits.h"
#include "platform/AnsiCodePage.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include "documents/Gsf.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace glyphtally {

class ZipPart;

// Reads an XML part token by token, feeding itself from its input a chunk at a time.
// Made for the few things a document walk needs (elements with their namespace, their
// attributes on demand, text), and fast at them: text is decoded once into one buffer,
// attribute values only when asked for, and a namespace prefix is looked up in one step
// however many are declared. A long text node comes in pieces, never whole, and any other
// piece of markup longer than the limits is refused. Refuses a document type declaration,
// so no entity is ever declared or expanded, elements nested beyond the limits and more
// namespace declarations than they allow. Reads UTF-8, UTF-16 and any other encoding that
// the XML declaration names and that writes ASCII as ASCII.
class XmlPartReader
{
public:
    // watcher, if any, is told of every chunk read from part.
    XmlPartReader(GsfInput* part, QString partName, const ReadLimits& limits, ReadWatcher* watcher = nullptr);
    XmlPartReader(ZipPart& part, const ReadLimits& limits);
    Q_DISABLE_COPY_MOVE(XmlPartReader)

    // The next token: StartElement, EndElement, Characters or EndDocument at the end.
    // Throws Failure for XML that is not well-formed, ends early or is refused.
    QXmlStreamReader::TokenType next();
    // After a StartElement: passes over everything to its EndElement.
    void skipElement();

    const QString& partName() const { return partName_; }

    // Of the current StartElement.
    QStringView namespaceUri() const { return namespaceUri_; }
    QStringView name() const { return name_; }
    bool hasAttributes() const { return !attributes_.empty(); }
    // The value of its attribute with this namespace (empty for none) and local name;
    // null when it has none.
    QString attribute(QStringView namespaceUri, QStringView name) const;
    // Of the current Characters: the next piece of a text node or CDATA section.
    QStringView text() const { return text_; }
    // The namespace a prefix (empty for the default namespace) stands for where the reader
    // is, or null when none is declared.
    const QString* namespaceOfPrefix(QStringView prefix) const;

private:
    struct Attribute
    {
        qsizetype name;
        qsizetype nameSize;
        qsizetype value;
        qsizetype valueSize;
    };
    struct Namespace
    {
        std::string prefix;
        QString uri;
        int depth;        // of the element that declares it
        qsizetype hidden; // the binding of the same prefix that it hides, or -1
    };
    struct PrefixHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view prefix) const { return std::hash<std::string_view>{}(prefix); }
    };
    struct Element
    {
        qsizetype nameStart; // in names_
        qsizetype nameSize;
    };

    bool fill();
    void detectEncoding(QByteArrayView& chunk);
    void takeEncoding(qsizetype end);
    QByteArray transcoded(QByteArrayView bytes);
    bool ensure(qsizetype count);
    qsizetype findEnd(QByteArrayView terminator);
    qsizetype findTagEnd();
    qsizetype pieceEnd(qsizetype limit, qsizetype end) const;
    bool textPiece();
    QXmlStreamReader::TokenType cdataPiece();
    QXmlStreamReader::TokenType startElement(qsizetype end);
    QXmlStreamReader::TokenType endElement(qsizetype end);
    void popElement();
    void bind(QByteArrayView prefix, QString uri, int depth);
    void unbind();
    const QString* uriOf(QByteArrayView prefix) const;
    void decode(QByteArrayView bytes, bool references, QString& out) const;
    char32_t referencedCharacter(QByteArrayView digits) const;
    void checkMarkupSize(qsizetype size) const;
    [[noreturn]] void malformed(const QString& why) const;
    [[noreturn]] void endsEarly() const;

    InputStream stream_;
    QString partName_;
    qsizetype pieceBytes_;
    qint64 maxMarkupBytes_;
    int maxDepth_;
    int maxNamespacesPerElement_;
    int maxNamespacesInForce_;

    QByteArray buffer_;
    qsizetype position_ = 0;
    bool inputEnded_ = false;
    bool started_ = false;
    std::optional<QStringDecoder> transcoder_; // for parts in UTF-16
    // For parts in another encoding their declaration names.
    std::optional<AnsiCodePage> declaredPage_;
    std::unique_ptr<AnsiCodePage::StreamDecoder> pageDecoder_;
    mutable QStringDecoder utf8_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
    qsizetype scanned_ = 0; // of the construct at position_, bytes already searched
    char scanQuote_ = 0;    // the quote the search of a tag stopped in

    bool rootSeen_ = false;
    bool pendingEnd_ = false; // an empty element's end comes next
    bool inCdata_ = false;    // a long CDATA section goes on
    std::vector<Element> elements_;
    QByteArray names_;
    std::vector<Namespace> namespaces_;                                                 // in force, innermost last
    std::unordered_map<std::string, qsizetype, PrefixHash, std::equal_to<>> innermost_; // prefix → its binding
    // The last prefix looked up and its binding, until the bindings change: most elements
    // have the prefix of the one before.
    mutable std::string lastPrefix_;
    mutable const QString* lastUri_ = nullptr;
    std::vector<Attribute> attributes_; // of the current StartElement, in buffer_
    QStringView namespaceUri_;          // into namespaces_, which keeps it while the element is open
    QString name_;
    QString text_;
};

// Hands every token of the part to the walk (startElement(), endElement(),
// characters(text)) and returns at the end of the document.
template <typename Walk> void walkTokens(XmlPartReader& part, Walk& walk)
{
    for (;;) {
        switch (part.next()) {
        case QXmlStreamReader::StartElement:
            walk.startElement();
            break;
        case QXmlStreamReader::EndElement:
            walk.endElement();
            break;
        case QXmlStreamReader::Characters:
            walk.characters(part.text());
            break;
        case QXmlStreamReader::EndDocument:
            return;
        default:
            break;
        }
    }
}

} // namespace glyphtally
