#pragma once

#include "documents/InheritedFlags.h"
#include "documents/ReadLimits.h"
#include "documents/XmlPartReader.h"

#include <QString>

namespace glyphtally {

// A WordprocessingML on/off property (w:vanish, w:default...) is on unless its value says off.
bool wordToggleIsOn(QStringView value);

// What a WordprocessingML style part (word/styles.xml) says about hidden text: the
// document defaults, and each paragraph and character style's w:vanish (or w:specVanish)
// through the styles of its kind it is based on. A chain of based-on styles that loops
// is cut where it comes back.
class WordprocessingStyles
{
public:
    // No styles: nothing is hidden by style.
    WordprocessingStyles() = default;
    // Throws Failure for a part that is not well-formed or defines more styles than the
    // limits allow.
    static WordprocessingStyles read(XmlPartReader& part, const ReadLimits& limits);

    // Whether text in a paragraph of this style, in a run of this character style, is
    // hidden before its own formatting has a say. An empty or unknown style is the
    // default one of its kind. The character style decides when it says either way,
    // else the paragraph style, else the document defaults.
    bool hidden(const QString& paragraphStyle, const QString& characterStyle) const;

private:
    friend class WordprocessingStylesWalk;

    InheritedFlags paragraphStyles_;
    InheritedFlags characterStyles_;
    QString defaultParagraphStyle_;
    QString defaultCharacterStyle_;
    bool defaultsHidden_ = false;
    bool anyHidden_ = false; // whether any style or the defaults hide text at all
};

} // namespace glyphtally
