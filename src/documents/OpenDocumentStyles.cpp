/*
 * Collects an OpenDocument text's paragraph and text styles into two InheritedFlags tables,
 * keeping each style's name, parent and whether its text:display hides its text. readStylesPart
 * walks a styles.xml down to office:styles and hands it to readStyles, which reads one styles
 * block to its end and then resolves both tables. The tables persist between calls, so the
 * automatic styles of content.xml can be added later on top of the named ones.
 */
#include "documents/OpenDocumentStyles.h"

#include "documents/XmlNamespaces.h"

namespace glyphtally {

namespace {

// text:display: "none" hides, "true" shows; a condition is not evaluated.
std::optional<bool> hiddenByDisplay(QStringView display)
{
    if (display == u"none")
        return true;
    if (display == u"true")
        return false;
    return std::nullopt;
}

} // namespace

void OpenDocumentStyles::readStylesPart(XmlPartReader& part, const ReadLimits& limits)
{
    // Only start elements of the office namespace matter; office:document-styles is entered rather
    // than skipped because it wraps office:styles.
    for (auto token = part.next(); token != QXmlStreamReader::EndDocument; token = part.next()) {
        if (token != QXmlStreamReader::StartElement || part.namespaceUri() != xmlns::Office)
            continue;
        if (part.name() == u"styles")
            readStyles(part, limits);
        else if (part.name() != u"document-styles")
            part.skipElement();
    }
}

void OpenDocumentStyles::readStyles(XmlPartReader& part, const ReadLimits& limits)
{
    bool inStyle = false;
    InheritedFlags* family = nullptr; // of the style being read, when it is of a family that matters
    QString name;
    QString parent;
    std::optional<bool> hidden;
    for (auto token = part.next(); token != QXmlStreamReader::EndDocument; token = part.next()) {
        // Every child of a style is skipped whole, so any end element met outside a style closes
        // the styles block itself.
        if (token == QXmlStreamReader::EndElement) {
            if (!inStyle)
                break; // the end of the styles
            if (family)
                family->add(name, parent, hidden, part.partName(), limits);
            inStyle = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const bool ofStyles = part.namespaceUri() == xmlns::Style;
        if (!inStyle && ofStyles && part.name() == u"style") {
            inStyle = true;
            name = part.attribute(xmlns::Style, u"name");
            parent = part.attribute(xmlns::Style, u"parent-style-name");
            hidden.reset();
            // A style with no name, or of a family other than paragraph or text, is read through
            // but never recorded.
            family = name.isEmpty() ? nullptr : familyNamed(part.attribute(xmlns::Style, u"family"));
            continue;
        }
        if (inStyle && family && ofStyles && part.name() == u"text-properties")
            hidden = hiddenByDisplay(part.attribute(xmlns::Text, u"display"));
        part.skipElement();
    }
    // Resolving after every block lets automatic styles read later find bases recorded by an
    // earlier call.
    paragraphStyles_.resolve();
    textStyles_.resolve();
}

InheritedFlags* OpenDocumentStyles::familyNamed(QStringView family)
{
    if (family == u"paragraph")
        return &paragraphStyles_;
    if (family == u"text")
        return &textStyles_;
    return nullptr;
}

} // namespace glyphtally
