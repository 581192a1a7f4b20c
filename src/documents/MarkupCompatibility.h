#pragma once

#include "documents/XmlPartReader.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace glyphtally {

// What Office Open XML's Markup Compatibility asks of a reader that understands only some
// namespaces: which alternative of an mc:AlternateContent to read, and which elements of
// namespaces it does not understand to pass over, content and all, because the document
// says they may be ignored (mc:Ignorable), unless it asks for their content to be read
// (mc:ProcessContent).
class MarkupCompatibility
{
public:
    explicit MarkupCompatibility(std::vector<QStringView> understood) : understood_(std::move(understood)) {}

    bool understands(QStringView uri) const;
    // At an mc:Choice: whether every prefix its Requires names stands for a namespace the
    // reader understands.
    bool choiceUnderstood(const XmlPartReader& part) const;

    // At each element the reader enters, and as it leaves: its mc:Ignorable and
    // mc:ProcessContent are in force within it. depth counts the elements entered.
    void enter(const XmlPartReader& part, int depth);
    void leave(int depth);

    // Of an element in a namespace the reader does not understand.
    bool ignorable(QStringView uri) const;
    bool contentProcessed(QStringView uri, QStringView name) const;

private:
    struct QualifiedName
    {
        QString uri;
        QString name; // "*" for any
    };
    struct Scope
    {
        int depth;
        std::vector<QString> ignorable;
        std::vector<QualifiedName> processContent;
    };

    std::vector<QStringView> understood_;
    std::vector<Scope> scopes_;
};

} // namespace glyphtally
