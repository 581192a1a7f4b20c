#pragma once

#include "platform/AnsiCodePage.h"
#include "platform/word/ReadLimits.h"

#include <QString>

#include "platform/word/Gsf.h"

namespace glyphtally {

// The main text of an RTF document: body text and field results, without the tables of
// fonts, colours and styles, document information, headers, footers, notes, pictures,
// objects' data and field instructions. Hex bytes are read in the \ansicpg code page,
// else in ansiCodePage.
QString rtfDocumentText(GsfInput* input, const AnsiCodePage& ansiCodePage, const ReadLimits& limits);

} // namespace glyphtally
