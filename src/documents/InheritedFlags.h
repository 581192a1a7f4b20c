#pragma once

#include "documents/ReadLimits.h"

#include <QHash>
#include <QString>

#include <optional>

namespace glyphtally {

// Named styles that each say yes, no or nothing about one property (hidden text, say) and
// may each be based on another: what each says once its bases have had their say, the
// nearest that says either way deciding. A chain of bases that loops is cut where it
// comes back, and a base that is not among them ends it.
class InheritedFlags
{
public:
    // Adds a style read from the part partName, or replaces one of the same name. Throws
    // Failure when there would be more than the limits allow.
    void add(const QString& name, QString base, std::optional<bool> own, const QString& partName,
             const ReadLimits& limits);
    // Resolves the styles added since the last call; each is looked up in one step after.
    void resolve();

    // What the style says through its bases: nothing for a style that is not known, or
    // whose chain says nothing. With a fallback: what that says when name is not known.
    std::optional<bool> valueOf(const QString& name) const;
    std::optional<bool> valueOf(const QString& name, const QString& fallback) const;
    // Whether any style says yes.
    bool anyYes() const { return anyYes_; }

private:
    struct Style
    {
        enum class State { Unresolved, Resolving, Resolved };
        QString base;
        std::optional<bool> own;
        std::optional<bool> resolved;
        State state = State::Unresolved;
    };
    void resolve(const QString& name);

    QHash<QString, Style> styles_;
    bool anyYes_ = false;
};

} // namespace glyphtally
