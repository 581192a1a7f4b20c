#pragma once

#include "platform/word/InputStream.h"
#include "platform/word/ReadLimits.h"

#include <QString>
#include <QXmlStreamReader>

#include "platform/word/Gsf.h"

namespace glyphtally {

// Reads an XML part token by token while feeding it from its input a chunk at a time.
// Refuses a document type declaration, so no entity is ever declared or expanded, and
// elements nested beyond the limits.
class XmlPartReader
{
public:
    XmlPartReader(GsfInput* part, QString partName, const ReadLimits& limits);

    // The next token; EndDocument at the end. Throws Failure for XML that is not
    // well-formed, ends early or is refused.
    QXmlStreamReader::TokenType next();
    // After a StartElement: passes over everything to its EndElement.
    void skipElement();

    const QXmlStreamReader& xml() const { return xml_; }
    // The value of the attribute of the current element with this namespace and name.
    QString attribute(QStringView namespaceUri, QStringView name) const
    {
        return xml_.attributes().value(namespaceUri.toString(), name.toString()).toString();
    }

private:
    InputStream stream_;
    QString partName_;
    QXmlStreamReader xml_;
    int depth_ = 0;
    int maxDepth_;
};

// Hands every token of the part to the walk (startElement(), endElement(),
// characters(text)) and returns at the end of the document.
template <typename Walk>
void walkTokens(XmlPartReader& part, Walk& walk)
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
            walk.characters(part.xml().text());
            break;
        case QXmlStreamReader::EndDocument:
            return;
        default:
            break;
        }
    }
}

} // namespace glyphtally
