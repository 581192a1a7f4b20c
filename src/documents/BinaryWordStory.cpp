#include "documents/BinaryWordStory.h"

#include <QList>

namespace glyphtally {

namespace {

bool startsWithSwitch(QStringView text, char16_t name)
{
    return text.size() >= 2 && text[0] == u'\\' && text[1].toLower() == QChar(name);
}

// The arguments of the parenthesised list that begins at open, split at the list
// separators (',' or ';') outside nested parentheses; end is set past its ')'.
QList<QStringView> argumentsAt(QStringView code, qsizetype open, qsizetype& end)
{
    QList<QStringView> arguments;
    int depth = 0;
    qsizetype start = open + 1;
    for (qsizetype i = open + 1; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'\\') {
            ++i; // an escaped character, or the letter of a switch
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && depth > 0) {
            --depth;
        } else if (c == u')' || (depth == 0 && (c == u',' || c == u';'))) {
            arguments.append(code.sliced(start, i - start).trimmed());
            start = i + 1;
            if (c == u')') {
                end = i + 1;
                return arguments;
            }
        }
    }
    end = code.size();
    return {};
}

} // namespace

QString rubyBaseOfEquation(QStringView code)
{
    code = code.trimmed();
    if (code.size() < 2 || code.first(2).compare(u"EQ", Qt::CaseInsensitive) != 0)
        return {};
    QString base;
    for (qsizetype i = 2; i < code.size(); ++i) {
        if (!startsWithSwitch(code.sliced(i), u'o'))
            continue;
        // \o takes alignment switches (\ad, \ac, \al, \ar) before its list.
        const qsizetype open = code.indexOf(u'(', i);
        if (open < 0)
            break;
        qsizetype end = open;
        const QList<QStringView> arguments = argumentsAt(code, open, end);
        QString overlaid;
        bool guided = false;
        for (QStringView argument : arguments) {
            if (startsWithSwitch(argument, u's'))
                guided = true; // the guide, raised above the base
            else
                overlaid += argument;
        }
        if (guided)
            base += overlaid;
        i = end - 1;
    }
    return base;
}

} // namespace glyphtally
