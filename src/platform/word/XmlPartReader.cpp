/*
 * Reads an XML part through QXmlStreamReader, feeding it one chunk of input at a time. Each time
 * the reader reports a premature end, the next chunk is added and reading goes on. Element depth
 * is counted on each start and end tag, and a document type declaration is refused as soon as it
 * appears.
 */
#include "platform/word/XmlPartReader.h"

#include "platform/word/DocumentFailures.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

// The stream carries the part's name, so failures while reading say which part was short.
XmlPartReader::XmlPartReader(GsfInput* part, QString partName, const ReadLimits& limits)
    : stream_(part, u"its part "_s + partName), partName_(std::move(partName)), maxDepth_(limits.maxXmlDepth)
{
}

QXmlStreamReader::TokenType XmlPartReader::next()
{
    for (;;) {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        switch (token) {
        case QXmlStreamReader::Invalid:
            // In incremental use, QXmlStreamReader reports a premature end when it simply needs
            // more data. Only an empty chunk means the part really ended too early.
            if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
                const QByteArrayView chunk = stream_.nextChunk();
                if (chunk.isEmpty())
                    throw documentfailures::damaged(u"its part "_s + partName_ + u" ends early"_s);
                xml_.addData(chunk.toByteArray());
                continue;
            }
            throw documentfailures::damaged(u"its part "_s + partName_ + u" is not well-formed XML ("_s
                                            + xml_.errorString() + u')');
        case QXmlStreamReader::DTD:
            throw documentfailures::refused(u"its part "_s + partName_
                                            + u" has a document type declaration, which documents never need"_s);
        case QXmlStreamReader::StartElement:
            // With a limit of 1024, the 1025th nested open element throws.
            if (++depth_ > maxDepth_)
                throw documentfailures::refused(u"its part "_s + partName_ + u" nests elements too deeply"_s);
            return token;
        case QXmlStreamReader::EndElement:
            --depth_;
            return token;
        default:
            return token;
        }
    }
}

void XmlPartReader::skipElement()
{
    // Called just after a StartElement, so depth_ already counts it. Skipping "<a><b/></a>" from
    // depth 3 goes to 4 and back to 3, then to 2 at </a>, and stops after that end tag.
    const int depth = depth_;
    while (depth_ >= depth) {
        if (next() == QXmlStreamReader::EndDocument)
            return;
    }
}

} // namespace glyphtally
