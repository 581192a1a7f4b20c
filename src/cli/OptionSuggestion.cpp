#include "OptionSuggestion.h"

#include "CounterOptionTable.h"

#include <QList>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// Edits that turn one into the other, a swap of two neighbours counting as one edit.
qsizetype editDistance(QStringView a, QStringView b)
{
    QList<QList<qsizetype>> d(a.size() + 1, QList<qsizetype>(b.size() + 1));
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

QStringView withoutDashes(QStringView name)
{
    while (name.startsWith(u'-'))
        name = name.sliced(1);
    return name;
}

// How far typed is from the option: 0 for the same name with other dashes or a beginning of
// it, else the edits; none when it is too far to be meant.
std::optional<qsizetype> nearness(QStringView typed, QStringView option)
{
    const QStringView bare = withoutDashes(typed), name = withoutDashes(option);
    if (bare.size() >= 2 && name.startsWith(bare))
        return 0;
    const qsizetype edits = editDistance(bare, name);
    if (edits > 2 || edits * 3 > name.size())
        return std::nullopt;
    return edits;
}

std::optional<QString> nearestOption(const QString& typed, unsigned command)
{
    std::optional<QString> best;
    std::pair<bool, qsizetype> bestRank{true, 0}; // (not of the command, edits): smaller is nearer
    for (const CommandOption& option : commandOptions()) {
        const QString name = QString::fromUtf8(option.name.data(), qsizetype(option.name.size()));
        const std::optional<qsizetype> edits = nearness(typed, name);
        if (!edits)
            continue;
        const std::pair<bool, qsizetype> rank{(option.commands & command) == 0, *edits};
        if (!best || rank < bestRank) {
            best = name;
            bestRank = rank;
        }
    }
    return best;
}

} // namespace

QString unknownOptionMessage(const QString& typed, unsigned command)
{
    QString message = u"unknown option '"_s + typed + u"'"_s;
    if (const std::optional<QString> nearest = nearestOption(typed, command))
        message += u" (did you mean '"_s + *nearest + u"'?)"_s;
    return message;
}

} // namespace glyphtally
