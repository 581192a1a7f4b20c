#include "Wildcard.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// Greedy matching that returns to the last "*" on a mismatch: linear in practice and never
// exponential, however many stars a typed extension holds.
bool wildcardMatchesFrom(QStringView pattern, QStringView name)
{
    const auto same = [](QChar p, QChar n) { return p == u'?' || p.toCaseFolded() == n.toCaseFolded(); };
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && same(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

constexpr qsizetype ShortExtensionLength = 3;

// The name with its extension cut to three characters, as its short name carries it; the
// name itself when its extension is no longer than that.
QStringView withShortExtension(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || name.size() - dot - 1 <= ShortExtensionLength)
        return name;
    return name.first(dot + 1 + ShortExtensionLength);
}

bool hasThreeCharacterExtension(QStringView pattern)
{
    const qsizetype dot = pattern.lastIndexOf(u'.');
    return dot >= 0 && pattern.size() - dot - 1 == ShortExtensionLength && !pattern.sliced(dot + 1).contains(u'*');
}

} // namespace

bool wildcardMatches(const QString& pattern, const QString& name)
{
    if (pattern == u"*.*"_s || pattern == u"*"_s)
        return true;
    // "name.*" also matches a name without any extension, as the classic rules do.
    if (pattern.endsWith(u".*"_s) && !name.contains(u'.'))
        return wildcardMatchesFrom(QStringView(pattern).chopped(2), name);
    if (wildcardMatchesFrom(pattern, name))
        return true;
    return hasThreeCharacterExtension(pattern) && wildcardMatchesFrom(pattern, withShortExtension(name));
}

} // namespace glyphtally
