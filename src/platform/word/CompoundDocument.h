#pragma once

#include "platform/word/ReadLimits.h"

#include <QString>

#include "platform/word/Gsf.h"

namespace glyphtally {

// A document in a compound file: binary Word, or a refused encrypted package.
QString compoundDocumentText(GsfInput* input, const ReadLimits& limits);

} // namespace glyphtally
