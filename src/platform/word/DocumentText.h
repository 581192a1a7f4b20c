#pragma once

#include "platform/AnsiCodePage.h"
#include "platform/word/ReadLimits.h"

#include <QString>

#include "platform/word/Gsf.h"

namespace glyphtally {

// The main story of the document in input, whatever its format, read within limits.
QString documentText(GsfInput* input, const AnsiCodePage& ansiCodePage, const ReadLimits& limits = {});

// The same for a document in memory.
QString documentTextFromBytes(QByteArrayView bytes, const AnsiCodePage& ansiCodePage, const ReadLimits& limits);

} // namespace glyphtally
