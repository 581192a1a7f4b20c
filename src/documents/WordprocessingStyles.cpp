#include "documents/WordprocessingStyles.h"

#include "documents/DocumentFailures.h"
#include "documents/XmlNamespaces.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

bool wordToggleIsOn(QStringView value)
{
    return value.isEmpty() || !(value == u"0" || value == u"false" || value == u"off");
}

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
                style_.base = attribute(u"val");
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
        style_ = {};
        style_.paragraph = type != u"character";
        const QString isDefault = attribute(u"default");
        if (!isDefault.isNull() && wordToggleIsOn(isDefault)) {
            QString& defaultStyle = style_.paragraph ? styles_.defaultParagraphStyle_ : styles_.defaultCharacterStyle_;
            if (defaultStyle.isEmpty())
                defaultStyle = id_;
        }
        open_.push_back(Role::Style);
    }

    void hides(Role where, bool isVanish, bool on)
    {
        WordprocessingStyles::Hiding& hiding = where == Role::DefaultProperties ? defaults_ : style_.own;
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
            styles_.add(id_, std::move(style_), limits_);
    }

    void characters(QStringView) {}

    XmlPartReader& part_;
    WordprocessingStyles& styles_;
    const ReadLimits& limits_;
    std::vector<Role> open_;
    QStringView namespace_ = xmlns::WordprocessingMl;
    QString id_;
    WordprocessingStyles::Style style_;
    WordprocessingStyles::Hiding defaults_;
};

WordprocessingStyles WordprocessingStyles::read(XmlPartReader& part, const ReadLimits& limits)
{
    WordprocessingStyles styles;
    WordprocessingStylesWalk walk(part, styles, limits);
    walk.read();
    styles.defaultsHidden_ = walk.defaultsHidden();
    styles.anyHidden_ = styles.defaultsHidden_;
    for (auto it = styles.styles_.cbegin(); it != styles.styles_.cend(); ++it)
        styles.resolve(it.key());
    for (const Style& style : std::as_const(styles.styles_))
        styles.anyHidden_ = styles.anyHidden_ || style.resolved.value_or(false);
    return styles;
}

void WordprocessingStyles::add(const QString& id, Style style, const ReadLimits& limits)
{
    if (!styles_.contains(id) && styles_.size() >= limits.maxStyles)
        throw documentfailures::refused(u"its style part defines more than "_s + QString::number(limits.maxStyles) +
                                        u" styles"_s);
    styles_.insert(id, std::move(style));
}

// Follows the chain of bases from id to a style that says either way (or one resolved
// before), and gives every style on the way that value. A base of the other kind, a
// missing one, or one already on the chain (a loop) ends the chain.
void WordprocessingStyles::resolve(const QString& id)
{
    std::vector<Style*> chain;
    std::optional<bool> value;
    for (auto it = styles_.find(id); it != styles_.end();) {
        Style& style = *it;
        if (style.state != Style::State::Unresolved) {
            value = style.resolved; // nothing when it loops back onto the chain
            break;
        }
        chain.push_back(&style);
        style.state = Style::State::Resolving;
        value = style.own.value();
        if (value)
            break;
        const auto base = styles_.find(style.base);
        it = base != styles_.end() && base->paragraph == style.paragraph ? base : styles_.end();
    }
    for (Style* style : chain) {
        style->resolved = value;
        style->state = Style::State::Resolved;
    }
}

std::optional<bool> WordprocessingStyles::valueOf(const QString& id, const QString& fallback) const
{
    auto it = id.isEmpty() ? styles_.cend() : styles_.constFind(id);
    if (it == styles_.cend())
        it = styles_.constFind(fallback);
    return it == styles_.cend() ? std::nullopt : it->resolved;
}

bool WordprocessingStyles::hidden(const QString& paragraphStyle, const QString& characterStyle) const
{
    if (!anyHidden_)
        return false;
    if (const std::optional<bool> character = valueOf(characterStyle, defaultCharacterStyle_))
        return *character;
    if (const std::optional<bool> paragraph = valueOf(paragraphStyle, defaultParagraphStyle_))
        return *paragraph;
    return defaultsHidden_;
}

} // namespace glyphtally
