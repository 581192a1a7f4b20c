/*
 * Builds the Failure values for documents that cannot be read; each carries the UnreadableDocument
 * number, and the damaged and refused ones complete a fixed sentence with the reason they are
 * given and a full stop.
 */
#include "documents/DocumentFailures.h"

using namespace Qt::StringLiterals;

namespace glyphtally::documentfailures {

QString sizeText(qint64 bytes)
{
    const qint64 mebibyte = qint64(1) << 20;
    // 268435456 gives "256 MiB" and 1000 gives "1000 bytes"; zero is written as "0 bytes", not "0
    // MiB".
    if (bytes > 0 && bytes % mebibyte == 0)
        return QString::number(bytes / mebibyte) + u" MiB"_s;
    return QString::number(bytes) + u" bytes"_s;
}

Failure damaged(const QString& what)
{
    return {UnreadableDocument, u"The document is damaged: "_s + what + u'.'};
}

Failure refused(const QString& why)
{
    return {UnreadableDocument, u"The document was refused: "_s + why + u'.'};
}

Failure encrypted()
{
    return {UnreadableDocument, u"The document is encrypted; Glyphtally cannot read password-protected documents."_s};
}

Failure earlyWord()
{
    return {UnreadableDocument, u"This is a Word 1.x/2.0 document, which Glyphtally cannot read."_s};
}

Failure tooMuchText(qint64 maxTextBytes)
{
    return {UnreadableDocument,
            u"The document holds more than "_s + sizeText(maxTextBytes) + u" of text, more than Glyphtally reads."_s};
}

} // namespace glyphtally::documentfailures
