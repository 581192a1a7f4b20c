/*
 * Builds the Failure values the document readers throw, each with the UnreadableDocument code and
 * a message for the user naming what went wrong.
 */
#include "platform/word/DocumentFailures.h"

using namespace Qt::StringLiterals;

namespace glyphtally::documentfailures {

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
    return {UnreadableDocument,
            u"The document is encrypted; Glyphtally cannot read password-protected documents."_s};
}

Failure wordSixOrNinetyFive()
{
    return {UnreadableDocument, u"This is a Word 6.0/95 document, which Glyphtally cannot read."_s};
}

// A whole number of mebibytes reads as MiB, any other cap in bytes; e.g. 16777216 gives "16 MiB",
// 1000000 gives "1000000 bytes".
Failure tooMuchText(qint64 maxTextBytes)
{
    const qint64 mebibyte = qint64(1) << 20;
    const QString amount = maxTextBytes % mebibyte == 0
                               ? QString::number(maxTextBytes / mebibyte) + u" MiB"_s
                               : QString::number(maxTextBytes) + u" bytes"_s;
    return {UnreadableDocument,
            u"The document holds more than "_s + amount + u" of text, more than Glyphtally reads."_s};
}

} // namespace glyphtally::documentfailures
