/*
 * Makes display text for one UTF-16 unit. It gives a short label only for units that would not
 * show when drawn, a code point with its Unicode name, and a count's share of a total in percent.
 */
#include "CharacterLabels.h"

#include "platform/UnicodeNames.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

QString codePointText(char16_t unit)
{
    // Pads to four lowercase hex digits and then upper-cases the whole text, so 0xA0 becomes
    // "00a0" and then "U+00A0".
    return u"U+%1"_s.arg(unit, 4, 16, QChar(u'0')).toUpper();
}

QString shortName(char16_t unit)
{
    // A few invisible units get abbreviations; every other unit falls back to its code point.
    switch (unit) {
    case 0x07:
        return u"BEL"_s;
    case 0x09:
        return u"TAB"_s;
    case 0x0A:
        return u"LF"_s;
    case 0x0B:
        return u"VT"_s;
    case 0x0C:
        return u"FF"_s;
    case 0x0D:
        return u"CR"_s;
    case 0xA0:
        return u"NBSP"_s;
    case 0xAD:
        return u"SHY"_s;
    default:
        return codePointText(unit);
    }
}

bool showsItself(QChar character)
{
    switch (character.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

} // namespace

QString characterLabel(QChar character)
{
    return showsItself(character) ? QString() : shortName(character.unicode());
}

QString characterDescription(QChar character)
{
    return codePointText(character.unicode()) + u' ' + unicodeName(character.unicode());
}

QString shareOfTotal(qint64 count, qint64 total)
{
    // A zero or negative total would make the division meaningless, so it gives an empty string,
    // as does a negative count. For example, 1 of 3 gives "33.3%".
    if (total <= 0 || count < 0)
        return {};
    return QString::number(100.0 * static_cast<double>(count) / static_cast<double>(total), 'f', 1) + u'%';
}

} // namespace glyphtally
