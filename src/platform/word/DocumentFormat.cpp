#include "platform/word/DocumentFormat.h"

namespace glyphtally {

DocumentFormat detectDocumentFormat(QByteArrayView head)
{
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return DocumentFormat::CompoundFile;
    // A local file header, or the end record of an empty archive.
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return DocumentFormat::Zip;
    if (head.startsWith("{\\rtf"))
        return DocumentFormat::Rtf;
    return DocumentFormat::PlainText;
}

} // namespace glyphtally
