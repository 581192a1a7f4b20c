#pragma once

#include <QByteArrayView>

namespace glyphtally {

// The kinds of container a document comes in, told apart by their first bytes.
enum class DocumentFormat {
    CompoundFile, // binary Word, or an encrypted Office Open XML package
    Zip,          // Office Open XML or OpenDocument
    Rtf,
    PlainText,
};

// head holds the document's first bytes (eight are enough).
DocumentFormat detectDocumentFormat(QByteArrayView head);

} // namespace glyphtally
