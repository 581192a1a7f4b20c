#pragma once

#include <QByteArrayView>

namespace glyphtally {

// The kinds of container a document comes in, told apart by their first bytes.
enum class DocumentFormat {
    CompoundFile, // binary Word, or an encrypted Office Open XML package
    EarlyWord,    // Word for Windows 1.x or 2.0, before compound files
    Zip,          // Office Open XML or OpenDocument
    Rtf,
    PlainText,
};

// head holds the document's first bytes (eight are enough).
DocumentFormat detectDocumentFormat(QByteArrayView head);

} // namespace glyphtally
