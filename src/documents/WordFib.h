#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace glyphtally {

// Where a table lies (in the table stream, or for Word 6.0/95 in the WordDocument
// stream), and how long it is.
struct FcLcb
{
    quint32 offset = 0;
    quint32 length = 0;
};

// The parts of a Word 6.0/95 or 97-2003 file information block that the text needs.
struct WordFib
{
    quint16 nFib = 0;
    bool wordSix = false; // Word 6.0/95: 8-bit text, tables in the WordDocument stream
    bool encrypted = false;
    bool tableStreamOne = false;     // the tables are in "1Table", not "0Table"
    bool complex = false;            // Word 6.0/95: fast-saved, the text is found through the piece table
    bool extendedCharacters = false; // Word 6.0/95: the text is 16-bit (UTF-16), not 8-bit
    quint16 lid = 0;                 // the document's language
    quint16 characterSet = 0;        // Word 6.0/95: 256 for a document written on the Macintosh
    quint32 fcMin = 0;               // Word 6.0/95: where the text begins when not fast-saved
    quint32 ccpText = 0;             // characters in the main story
    qint64 ccpOtherStories = 0;      // characters in the stories after it (notes, headers, text boxes...)
    FcLcb stylesheet;
    FcLcb fontTable;
    FcLcb clx;         // the piece table
    FcLcb plcfBteChpx; // the index of character formatting pages
    FcLcb plcfBtePapx; // the index of paragraph formatting pages
};

// Parses the start of a WordDocument stream. Throws Failure for a block that is cut
// short or not Word's, and for an encrypted document.
WordFib parseWordFib(QByteArrayView head);

} // namespace glyphtally
