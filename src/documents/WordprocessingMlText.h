#pragma once

#include "documents/XmlPartReader.h"

#include <QString>

namespace glyphtally {

// The main story of a WordprocessingML main document part (word/document.xml): body
// paragraphs and tables, field results, tracked insertions, the base text of phonetic
// guides (ruby); without deletions, hidden runs, field codes, guide text, drawings and
// text boxes.
QString wordprocessingMlText(XmlPartReader& part, const ReadLimits& limits);

} // namespace glyphtally
