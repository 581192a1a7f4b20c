#include "NormalizeBackslashes.h"

namespace glyphtally {

namespace {

QString collapsePairs(QStringView text, QChar separator)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == separator && i + 1 < text.size() && text[i + 1] == separator)
            ++i;
    }
    return out;
}

} // namespace

QString normalizeBackslashes(const QString& path, QChar separator)
{
    if (!path.startsWith(separator))
        return collapsePairs(path, separator);
    qsizetype rest = 1;
    while (rest < path.size() && path[rest] == separator)
        ++rest;
    const QString lead(separator == u'\\' ? 2 : 1, separator);
    return lead + collapsePairs(QStringView(path).mid(rest), separator);
}

} // namespace glyphtally
