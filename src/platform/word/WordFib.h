#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace glyphtally {

// Where a table lies in the table stream, and how long it is.
struct FcLcb
{
    quint32 offset = 0;
    quint32 length = 0;
};

// The parts of a Word 97-2003 file information block that the text needs.
struct WordFib
{
    quint16 nFib = 0;
    bool encrypted = false;
    bool tableStreamOne = false; // the tables are in "1Table", not "0Table"
    quint32 ccpText = 0;         // characters in the main story
    FcLcb clx;                   // the piece table
    FcLcb plcfBteChpx;           // the index of character formatting pages
};

// Parses the start of a WordDocument stream. Throws Failure for a block that is cut
// short or not Word's, and for a Word 6.0/95 document.
WordFib parseWordFib(QByteArrayView head);

} // namespace glyphtally
