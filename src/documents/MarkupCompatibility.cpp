/*
 * Tracks Markup Compatibility attributes as an XML reader walks a part. enter pushes a scope,
 * tagged with its depth, for each element that declares mc:Ignorable or mc:ProcessContent; leave
 * pops every scope at that depth or deeper. The ignorable and contentProcessed queries look
 * through every scope in force. Callers must call enter at each start element and leave with the
 * same depth at its end.
 */
#include "documents/MarkupCompatibility.h"

#include "documents/XmlNamespaces.h"

#include <algorithm>

namespace glyphtally {

bool MarkupCompatibility::understands(QStringView uri) const
{
    // The Markup Compatibility namespace itself always counts as understood.
    return uri == xmlns::MarkupCompatibility ||
           std::find(understood_.begin(), understood_.end(), uri) != understood_.end();
}

bool MarkupCompatibility::choiceUnderstood(const XmlPartReader& part) const
{
    // Requires is unqualified; an empty or missing value names no prefix, so the choice counts as
    // understood.
    const QString required = part.attribute(u"", u"Requires");
    for (const QStringView prefix : QStringView(required).split(u' ', Qt::SkipEmptyParts)) {
        const QString* uri = part.namespaceOfPrefix(prefix.trimmed());
        // A prefix with no namespace declared at this element makes the choice not understood.
        if (!uri || !understands(*uri))
            return false;
    }
    return true;
}

void MarkupCompatibility::enter(const XmlPartReader& part, int depth)
{
    if (!part.hasAttributes())
        return;
    const QString ignorable = part.attribute(xmlns::MarkupCompatibility, u"Ignorable");
    const QString processContent = part.attribute(xmlns::MarkupCompatibility, u"ProcessContent");
    // Elements without either attribute push no scope, so leave only removes scopes that enter
    // pushed.
    if (ignorable.isEmpty() && processContent.isEmpty())
        return;
    Scope scope{depth, {}, {}};
    for (const QStringView prefix : QStringView(ignorable).split(u' ', Qt::SkipEmptyParts))
        if (const QString* uri = part.namespaceOfPrefix(prefix))
            scope.ignorable.push_back(*uri);
    for (const QStringView qualified : QStringView(processContent).split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype colon = qualified.indexOf(u':');
        // Entries without a prefix, such as "foo", are skipped; "w14:*" keeps the namespace of w14
        // with the name "*", which matches any element.
        if (colon < 0)
            continue;
        if (const QString* uri = part.namespaceOfPrefix(qualified.first(colon)))
            scope.processContent.push_back({*uri, qualified.sliced(colon + 1).toString()});
    }
    scopes_.push_back(std::move(scope));
}

void MarkupCompatibility::leave(int depth)
{
    // Leaving an element at depth 3 also removes any deeper scope that was left open.
    while (!scopes_.empty() && scopes_.back().depth >= depth)
        scopes_.pop_back();
}

bool MarkupCompatibility::ignorable(QStringView uri) const
{
    // Declarations made by any enclosing element hold, so an ignorable namespace stays ignorable
    // in every nested element.
    return std::any_of(scopes_.begin(), scopes_.end(), [&](const Scope& scope) {
        return std::find(scope.ignorable.begin(), scope.ignorable.end(), uri) != scope.ignorable.end();
    });
}

bool MarkupCompatibility::contentProcessed(QStringView uri, QStringView name) const
{
    return std::any_of(scopes_.begin(), scopes_.end(), [&](const Scope& scope) {
        return std::any_of(scope.processContent.begin(), scope.processContent.end(),
                           [&](const QualifiedName& processed) {
                               return processed.uri == uri && (processed.name == u"*" || processed.name == name);
                           });
    });
}

} // namespace glyphtally
