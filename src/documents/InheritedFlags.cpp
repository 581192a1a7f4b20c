#include "documents/InheritedFlags.h"

#include "documents/DocumentFailures.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace glyphtally {

void InheritedFlags::add(const QString& name, QString base, std::optional<bool> own, const QString& partName,
                         const ReadLimits& limits)
{
    if (!styles_.contains(name) && styles_.size() >= limits.maxStyles)
        throw documentfailures::refused(u"its part "_s + partName + u" defines more than "_s +
                                        QString::number(limits.maxStyles) + u" styles"_s);
    styles_.insert(name, Style{std::move(base), own, std::nullopt, Style::State::Unresolved});
}

void InheritedFlags::resolve()
{
    for (auto it = styles_.cbegin(); it != styles_.cend(); ++it)
        if (it->state == Style::State::Unresolved)
            resolve(it.key());
}

// Follows the chain of bases from name to a style that says either way, or to one
// resolved before, and gives every style on the way what it found. Each style is walked
// once, however long the chains.
void InheritedFlags::resolve(const QString& name)
{
    std::vector<Style*> chain;
    std::optional<bool> value;
    for (auto it = styles_.find(name); it != styles_.end(); it = styles_.find(it->base)) {
        Style& style = *it;
        if (style.state != Style::State::Unresolved) {
            value = style.resolved; // nothing when the chain loops back onto itself
            break;
        }
        chain.push_back(&style);
        style.state = Style::State::Resolving;
        if (style.own) {
            value = style.own;
            break;
        }
    }
    for (Style* style : chain) {
        style->resolved = value;
        style->state = Style::State::Resolved;
    }
    anyYes_ = anyYes_ || value.value_or(false);
}

std::optional<bool> InheritedFlags::valueOf(const QString& name) const
{
    const auto it = styles_.constFind(name);
    return it == styles_.cend() ? std::nullopt : it->resolved;
}

std::optional<bool> InheritedFlags::valueOf(const QString& name, const QString& fallback) const
{
    const auto it = name.isEmpty() ? styles_.cend() : styles_.constFind(name);
    return it == styles_.cend() ? valueOf(fallback) : it->resolved;
}

} // namespace glyphtally
