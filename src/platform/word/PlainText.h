#pragma once

#include "platform/AnsiCodePage.h"
#include "platform/word/ReadLimits.h"

#include <QString>

#include "platform/word/Gsf.h"

namespace glyphtally {

// A plain text file: a UTF-8 or UTF-16 byte-order mark decides the encoding; otherwise
// valid UTF-8 is UTF-8, and anything else is in the ANSI code page. Each line end
// (CR LF, LF or CR) becomes a paragraph end.
QString plainTextDocumentText(GsfInput* input, const AnsiCodePage& ansiCodePage, const ReadLimits& limits);

} // namespace glyphtally
