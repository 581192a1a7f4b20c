#pragma once

#include "documents/ReadLimits.h"

#include <QString>

#include "documents/Gsf.h"

namespace glyphtally {

class AnsiCodePage;

// A document in a compound file: binary Word, or a refused encrypted package. Word
// 6.0/95 text whose language names no code page is read in ansiCodePage.
QString compoundDocumentText(GsfInput* input, const AnsiCodePage& ansiCodePage, const ReadLimits& limits);

} // namespace glyphtally
