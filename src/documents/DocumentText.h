#pragma once

#include "documents/ReadLimits.h"
#include "platform/AnsiCodePage.h"

#include <QString>

#include "documents/Gsf.h"

namespace glyphtally {

// The main story of the document in input, whatever its format, read within limits.
QString documentText(GsfInput* input, const AnsiCodePage& ansiCodePage, const ReadLimits& limits = {});

// The same for a document in memory.
QString documentTextFromBytes(QByteArrayView bytes, const AnsiCodePage& ansiCodePage, const ReadLimits& limits);

} // namespace glyphtally
