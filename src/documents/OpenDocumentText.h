#pragma once

#include "documents/OpenDocumentStyles.h"
#include "documents/XmlPartReader.h"

#include <QString>

namespace glyphtally {

// The main text of an OpenDocument text's content.xml: paragraphs, headings and table
// cells of the body, with white space collapsed as the format defines; without note
// bodies, annotations, frames, tracked deletions, the guide text of ruby, and text hidden
// by its styles (styles holds styles.xml's; content.xml's own are added), by a hidden
// section or by a hidden-paragraph field.
QString openDocumentText(XmlPartReader& part, OpenDocumentStyles& styles, const ReadLimits& limits);

} // namespace glyphtally
