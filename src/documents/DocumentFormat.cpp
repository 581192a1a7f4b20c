#include "documents/DocumentFormat.h"

namespace glyphtally {

DocumentFormat detectDocumentFormat(QByteArrayView head)
{
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return DocumentFormat::CompoundFile;
    // The file information block of Word 2.0 (0xA5DB) and 1.x (0xA59B, 0xA59C) begins the file.
    if (head.startsWith("\xDB\xA5") || head.startsWith("\x9B\xA5") || head.startsWith("\x9C\xA5"))
        return DocumentFormat::EarlyWord;
    // A local file header, or the end record of an empty archive.
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return DocumentFormat::Zip;
    if (head.startsWith("{\\rtf"))
        return DocumentFormat::Rtf;
    return DocumentFormat::PlainText;
}

} // namespace glyphtally
