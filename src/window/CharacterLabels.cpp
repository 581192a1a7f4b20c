/*
 * Turns a code point into the texts the window and its charts show for it, plus its description
 * and share. characterLabel gives a short label for characters that would draw as nothing and is
 * empty otherwise. drawnCharacter puts a combining mark on a dotted circle. shownCharacter takes
 * the label when there is one, else the drawn form.
 */
#include "CharacterLabels.h"

#include "output/UnicodeCells.h"
#include "platform/UnicodeNames.h"
#include "platform/UnicodeProperties.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr char32_t DottedCircle = 0x25CC;

QString shortName(char32_t character)
{
    static constexpr std::pair<char16_t, const char16_t*> Names[] = {
        {0x07, u"BEL"},  {0x09, u"TAB"}, {0x0A, u"LF"},    {0x0B, u"VT"},     {0x0C, u"FF"},    {0x0D, u"CR"},
        {0xA0, u"NBSP"}, {0xAD, u"SHY"}, {0x034F, u"CGJ"}, {0x200C, u"ZWNJ"}, {0x200D, u"ZWJ"}, {0x2060, u"WJ"},
    };
    // The named table is searched first, then the two variation-selector ranges, then the bare
    // code point text.
    for (const auto& [code, name] : Names)
        if (code == character)
            return QString::fromUtf16(name);
    // Variation selectors 1 to 16, then 17 to 256 in the supplement.
    if (character >= 0xFE00 && character <= 0xFE0F)
        return u"VS%1"_s.arg(character - 0xFE00 + 1);
    // The supplement starts at 17: U+E0100 is "VS17" and U+E01EF is "VS256".
    if (character >= 0xE0100 && character <= 0xE01EF)
        return u"VS%1"_s.arg(character - 0xE0100 + 17);
    return codePointText(character);
}

bool isVariationSelectorOrJoiner(char32_t character)
{
    return character == 0x034F || character == 0x200C || character == 0x200D || character == 0x2060 ||
           (character >= 0xFE00 && character <= 0xFE0F) || (character >= 0xE0100 && character <= 0xE01EF);
}

bool showsItself(char32_t character)
{
    // Tested before the category, since the variation selectors and U+034F are nonspacing marks
    // and would otherwise count as showing themselves.
    if (isVariationSelectorOrJoiner(character))
        return false;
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

bool isCombiningMark(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

QString characterText(char32_t character)
{
    // A character above the Basic Multilingual Plane takes a surrogate pair: U+1F600 becomes D83D
    // DE00.
    if (character < 0x10000)
        return QString(QChar(static_cast<char16_t>(character)));
    const QChar pair[] = {QChar(QChar::highSurrogate(character)), QChar(QChar::lowSurrogate(character))};
    return QString(pair, 2);
}

} // namespace

QString characterLabel(char32_t character)
{
    return showsItself(character) ? QString() : shortName(character);
}

QString drawnCharacter(char32_t character)
{
    if (isCombiningMark(character))
        return characterText(DottedCircle) + characterText(character);
    return characterText(character);
}

QString shownCharacter(char32_t character)
{
    const QString label = characterLabel(character);
    return label.isEmpty() ? drawnCharacter(character) : label;
}

bool drawnAsEmoji(char32_t character)
{
    return hasEmojiPresentation(character);
}

QString characterDescription(char32_t character)
{
    return codePointText(character) + u' ' + unicodeName(character);
}

QString shareOfTotal(qint64 count, qint64 total)
{
    // Empty for a total of zero or less or a negative count. A count of 1 in a total of 8 gives
    // "12.5%".
    if (total <= 0 || count < 0)
        return {};
    return QString::number(100.0 * static_cast<double>(count) / static_cast<double>(total), 'f', 1) + u'%';
}

} // namespace glyphtally
