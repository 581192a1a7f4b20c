#include "documents/WordprocessingStyles.h"

#include "documents/XmlNamespaces.h"

#include <optional>
#include <vector>

namespace glyphtally {

bool wordToggleIsOn(QStringView value)
{
    return value.isEmpty() || !(value == u"0" || value == u"false" || value == u"off");
}

namespace {

// What a style or the defaults say: w:vanish hides or shows, w:specVanish (always
// hidden) can only hide.
struct Hiding
{
    std::optional<bool> vanish;
    bool specVanish = false;

    std::optional<bool> value() const { return specVanish ? std::optional<bool>(true) : vanish; }
};

} // namespace

// Reads w:styles: the run property defaults, and each style's kind, base and hiding.
class WordprocessingStylesWalk
{
public:
    WordprocessingStylesWalk(XmlPartReader& part, WordprocessingStyles& styles, const ReadLimits& limits)
        : part_(part), styles_(styles), limits_(limits)
    {}

    void read() { walkTokens(part_, *this); }
    bool defaultsHidden() const { return defaults_.value().value_or(false); }

private:
    template <typename Walk> friend void glyphtally::walkTokens(XmlPartReader& part, Walk& walk);

    enum class Role { Styles, Defaults, RunDefaults, Style, DefaultProperties, StyleProperties };

    QString attribute(QStringView name) const { return part_.attribute(namespace_, name); }

    void startElement()
    {
        const QStringView ns = part_.namespaceUri();
        const QStringView name = part_.name();
        if (!xmlns::isWordprocessingMl(ns)) {
            part_.skipElement();
            return;
        }
        namespace_ = ns == xmlns::WordprocessingMlStrict ? xmlns::WordprocessingMlStrict : xmlns::WordprocessingMl;
        if (open_.empty()) {
            if (name == u"styles")
                open_.push_back(Role::Styles);
            else
                part_.skipElement();
            return;
        }
        switch (open_.back()) {
        case Role::Styles:
            if (name == u"docDefaults")
                open_.push_back(Role::Defaults);
            else if (name == u"style")
                beginStyle();
            else
                part_.skipElement();
            return;
        case Role::Defaults:
            enterIf(name == u"rPrDefault", Role::RunDefaults);
            return;
        case Role::RunDefaults:
            enterIf(name == u"rPr", Role::DefaultProperties);
            return;
        case Role::Style:
            if (name == u"basedOn")
                base_ = attribute(u"val");
            enterIf(name == u"rPr", Role::StyleProperties);
            return;
        case Role::DefaultProperties:
        case Role::StyleProperties:
            if (name == u"vanish" || name == u"specVanish")
                hides(open_.back(), name == u"vanish", wordToggleIsOn(attribute(u"val")));
            part_.skipElement();
            return;
        }
    }

    void enterIf(bool wanted, Role role)
    {
        if (wanted)
            open_.push_back(role);
        else
            part_.skipElement();
    }

    void beginStyle()
    {
        const QString type = attribute(u"type");
        id_ = attribute(u"styleId");
        // Table and numbering styles do not reach the text this reader reads.
        if (id_.isEmpty() || !(type.isEmpty() || type == u"paragraph" || type == u"character")) {
            part_.skipElement();
            return;
        }
        paragraphStyle_ = type != u"character";
        base_.clear();
        own_ = {};
        const QString isDefault = attribute(u"default");
        if (!isDefault.isNull() && wordToggleIsOn(isDefault)) {
            QString& defaultStyle = paragraphStyle_ ? styles_.defaultParagraphStyle_ : styles_.defaultCharacterStyle_;
            if (defaultStyle.isEmpty())
                defaultStyle = id_;
        }
        open_.push_back(Role::Style);
    }

    void hides(Role where, bool isVanish, bool on)
    {
        Hiding& hiding = where == Role::DefaultProperties ? defaults_ : own_;
        if (isVanish)
            hiding.vanish = on;
        else
            hiding.specVanish = on;
    }

    void endElement()
    {
        if (open_.empty())
            return;
        const Role closed = open_.back();
        open_.pop_back();
        if (closed == Role::Style)
            (paragraphStyle_ ? styles_.paragraphStyles_ : styles_.characterStyles_)
                .add(id_, base_, own_.value(), part_.partName(), limits_);
    }

    void characters(QStringView) {}

    XmlPartReader& part_;
    WordprocessingStyles& styles_;
    const ReadLimits& limits_;
    std::vector<Role> open_;
    QStringView namespace_ = xmlns::WordprocessingMl;
    QString id_; // of the style being read
    bool paragraphStyle_ = true;
    QString base_;
    Hiding own_;
    Hiding defaults_;
};

WordprocessingStyles WordprocessingStyles::read(XmlPartReader& part, const ReadLimits& limits)
{
    WordprocessingStyles styles;
    WordprocessingStylesWalk walk(part, styles, limits);
    walk.read();
    styles.paragraphStyles_.resolve();
    styles.characterStyles_.resolve();
    styles.defaultsHidden_ = walk.defaultsHidden();
    styles.anyHidden_ = styles.defaultsHidden_ || styles.paragraphStyles_.anyYes() || styles.characterStyles_.anyYes();
    return styles;
}

bool WordprocessingStyles::hidden(const QString& paragraphStyle, const QString& characterStyle) const
{
    if (!anyHidden_)
        return false;
    if (const std::optional<bool> character = characterStyles_.valueOf(characterStyle, defaultCharacterStyle_))
        return *character;
    if (const std::optional<bool> paragraph = paragraphStyles_.valueOf(paragraphStyle, defaultParagraphStyle_))
        return *paragraph;
    return defaultsHidden_;
}

} // namespace glyphtally
