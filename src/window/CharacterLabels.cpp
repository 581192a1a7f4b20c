#include "CharacterLabels.h"

#include "platform/UnicodeNames.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

QString codePointText(char32_t character)
{
    return u"U+%1"_s.arg(static_cast<uint>(character), 4, 16, QChar(u'0')).toUpper();
}

QString shortName(char32_t character)
{
    static constexpr std::pair<char16_t, const char16_t*> Names[] = {
        {0x07, u"BEL"}, {0x09, u"TAB"}, {0x0A, u"LF"},   {0x0B, u"VT"},
        {0x0C, u"FF"},  {0x0D, u"CR"},  {0xA0, u"NBSP"}, {0xAD, u"SHY"},
    };
    for (const auto& [code, name] : Names)
        if (code == character)
            return QString::fromUtf16(name);
    return codePointText(character);
}

bool showsItself(char32_t character)
{
    switch (QChar::category(character)) {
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

QString characterLabel(char32_t character)
{
    return showsItself(character) ? QString() : shortName(character);
}

QString characterDescription(char32_t character)
{
    return codePointText(character) + u' ' + unicodeName(character);
}

QString shareOfTotal(qint64 count, qint64 total)
{
    if (total <= 0 || count < 0)
        return {};
    return QString::number(100.0 * static_cast<double>(count) / static_cast<double>(total), 'f', 1) + u'%';
}

} // namespace glyphtally
