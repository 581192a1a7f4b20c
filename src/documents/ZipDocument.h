#pragma once

#include "documents/ReadLimits.h"

#include <QString>

#include "documents/Gsf.h"

namespace glyphtally {

// A zip-packaged document: Office Open XML when it has package relationships,
// OpenDocument text when it has content.xml.
QString zipDocumentText(GsfInput* input, const ReadLimits& limits);

} // namespace glyphtally
