#pragma once

#include <QString>

namespace glyphtally {

// Stands in for the word processor's automation interface: opens a document and gives
// the text of its main story.
class DocumentReader
{
public:
    virtual ~DocumentReader() = default;
    // The text of the document's main story, with the word processor's conventions for
    // special characters. Throws Failure with a clear description when it cannot.
    virtual QString readDocument(const QString& path) = 0;
};

} // namespace glyphtally
