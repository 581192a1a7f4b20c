#include "NormalizeBackslashes.h"

namespace glyphtally {

namespace {

// The first keep characters stay as they are; after them each pair becomes one. The
// stretches between pairs are copied whole, and a path without a pair comes back shared
// rather than copied, as nearly every path of a walk does.
QString collapsePairs(const QString& text, qsizetype keep, QChar separator)
{
    const char16_t pairUnits[] = {separator.unicode(), separator.unicode()};
    const QStringView pair(pairUnits, 2);
    qsizetype found = text.indexOf(pair, keep);
    if (found < 0)
        return text;
    QString out;
    out.reserve(text.size());
    out += QStringView(text).first(keep);
    qsizetype start = keep;
    for (; found >= 0; found = text.indexOf(pair, start)) {
        out += QStringView(text).sliced(start, found + 1 - start);
        start = found + 2;
    }
    out += QStringView(text).sliced(start);
    return out;
}

} // namespace

QString normalizeBackslashes(const QString& path, QChar separator)
{
    qsizetype rest = 0;
    while (rest < path.size() && path[rest] == separator)
        ++rest;
    const qsizetype lead = rest == 0 ? 0 : separator == u'\\' ? 2 : 1;
    if (rest == lead)
        return collapsePairs(path, lead, separator);
    return QString(lead, separator) + collapsePairs(path.sliced(rest), 0, separator);
}

} // namespace glyphtally
