#pragma once

#include "documents/ReadLimits.h"

#include <QString>

#include "documents/Gsf.h"

namespace glyphtally {

class AnsiCodePage;

// The main story of a Word 6.0/95 or 97-2003 document held in compoundFile, opened
// from file: the text of character positions 0 to ccpText, assembled through the piece
// table. Word 6.0/95 text in a language that does not name its code page is read in
// ansiCodePage.
QString binaryWordText(GsfInput* file, GsfInfile* compoundFile, const AnsiCodePage& ansiCodePage,
                       const ReadLimits& limits);

} // namespace glyphtally
