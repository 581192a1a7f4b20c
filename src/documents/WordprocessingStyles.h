#pragma once

#include "documents/ReadLimits.h"
#include "documents/XmlPartReader.h"

#include <QHash>
#include <QString>

#include <optional>

namespace glyphtally {

// A WordprocessingML on/off property (w:vanish, w:default...) is on unless its value says off.
bool wordToggleIsOn(QStringView value);

// What a WordprocessingML style part (word/styles.xml) says about hidden text: the
// document defaults, and each paragraph and character style's w:vanish (or w:specVanish)
// through the styles it is based on. A chain of based-on styles that loops is cut where
// it comes back.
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
    // Whether any style or the defaults hide text at all.
    bool anyHidden() const { return anyHidden_; }

private:
    friend class WordprocessingStylesWalk;

    // What a style or the defaults say: w:vanish hides or shows, w:specVanish (always
    // hidden) can only hide.
    struct Hiding
    {
        std::optional<bool> vanish;
        bool specVanish = false;

        std::optional<bool> value() const { return specVanish ? std::optional<bool>(true) : vanish; }
    };
    struct Style
    {
        enum class State { Unresolved, Resolving, Resolved };
        bool paragraph = true; // else a character style
        QString base;          // the style it is based on, or empty
        Hiding own;
        std::optional<bool> resolved; // through its bases
        State state = State::Unresolved;
    };

    void add(const QString& id, Style style, const ReadLimits& limits);
    void resolve(const QString& id);
    std::optional<bool> valueOf(const QString& id, const QString& fallback) const;

    QHash<QString, Style> styles_;
    QString defaultParagraphStyle_;
    QString defaultCharacterStyle_;
    bool defaultsHidden_ = false;
    bool anyHidden_ = false;
};

} // namespace glyphtally
