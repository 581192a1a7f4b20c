#pragma once

#include "documents/InheritedFlags.h"
#include "documents/ReadLimits.h"
#include "documents/XmlPartReader.h"

#include <QString>

#include <optional>

namespace glyphtally {

// What an OpenDocument text's styles say about hidden text: each paragraph and text
// style's text:display (in its text properties), through the styles it is based on
// (style:parent-style-name). Named styles come from styles.xml, automatic ones from
// content.xml, based on named ones.
class OpenDocumentStyles
{
public:
    // Reads the named styles of a styles.xml.
    void readStylesPart(XmlPartReader& part, const ReadLimits& limits);
    // At the start of an office:styles or office:automatic-styles: reads its styles, to its
    // end.
    void readStyles(XmlPartReader& part, const ReadLimits& limits);

    // Whether a paragraph style (a text:p's) or a text style (a text:span's) hides its
    // text or shows it; nothing when it and its bases say neither, or it is unknown.
    std::optional<bool> paragraphHidden(const QString& name) const { return paragraphStyles_.valueOf(name); }
    std::optional<bool> textHidden(const QString& name) const { return textStyles_.valueOf(name); }

private:
    InheritedFlags* familyNamed(QStringView family);

    InheritedFlags paragraphStyles_;
    InheritedFlags textStyles_;
};

} // namespace glyphtally
