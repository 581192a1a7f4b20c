#pragma once

#include "platform/word/ReadLimits.h"

#include <QString>

#include "platform/word/Gsf.h"

namespace glyphtally {

// The main story of a Word 97-2003 document held in an open compound file: the text of
// character positions 0 to ccpText, assembled through the piece table.
QString binaryWordText(GsfInfile* compoundFile, const ReadLimits& limits);

} // namespace glyphtally
