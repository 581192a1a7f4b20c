#pragma once

#include "documents/ReadLimits.h"
#include "platform/AnsiCodePage.h"

#include <QString>

#include "documents/Gsf.h"

namespace glyphtally {

// A plain text file, read in the encoding it is written in (TextEncodingRule::byContent,
// with the ANSI code page as the fallback). Each line end
// (CR LF, LF or CR) becomes a paragraph end.
QString plainTextDocumentText(GsfInput* input, const AnsiCodePage& ansiCodePage, const ReadLimits& limits);

} // namespace glyphtally
