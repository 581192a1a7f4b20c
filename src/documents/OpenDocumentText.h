#pragma once

#include "documents/XmlPartReader.h"

#include <QString>

namespace glyphtally {

// The main text of an OpenDocument text's content.xml: paragraphs, headings and table
// cells of the body, with white space collapsed as the format defines; without note
// bodies, annotations, frames, tracked deletions and the guide text of ruby.
QString openDocumentText(XmlPartReader& part, const ReadLimits& limits);

} // namespace glyphtally
