#pragma once

#include "documents/WordprocessingStyles.h"
#include "documents/XmlPartReader.h"

#include <QString>

namespace glyphtally {

// The main story of a WordprocessingML main document part (word/document.xml): body
// paragraphs and tables, field results, tracked insertions, the base text of phonetic
// guides (ruby); without deletions, text hidden by its formatting or its styles, field
// codes, guide text, drawings and text boxes. Of mc:AlternateContent, the alternative
// whose namespaces it understands. Throws Failure for a part that is not a
// WordprocessingML document.
QString wordprocessingMlText(XmlPartReader& part, const WordprocessingStyles& styles, const ReadLimits& limits);

} // namespace glyphtally
