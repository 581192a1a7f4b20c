#pragma once

#include "documents/ReadLimits.h"
#include "platform/AnsiCodePage.h"

#include <QString>

#include "documents/Gsf.h"

namespace glyphtally {

// The main text of an RTF document: body text and field results, without the tables of
// fonts, colours and styles, document information, headers, footers, notes, pictures,
// objects' data and field instructions. Hex bytes and 8-bit text are read in the code
// page of the current font (its \cpg or its \fcharset), else in the \ansicpg page, else
// in ansiCodePage.
QString rtfDocumentText(GsfInput* input, const AnsiCodePage& ansiCodePage, const ReadLimits& limits);

} // namespace glyphtally
