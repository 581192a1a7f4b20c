#include "documents/WordStyles.h"

#include "documents/LittleEndian.h"

namespace glyphtally {

namespace {

constexpr int ParagraphStyle = 1;
constexpr int CharacterStyle = 2;
constexpr quint16 NoStyle = 0x0FFF;
// Chains of based-on styles are short; a longer one loops.
constexpr int MaxBaseDepth = 16;

} // namespace

WordStyles WordStyles::read(QByteArrayView stsh, const SprmCodes& codes)
{
    WordStyles result;
    if (stsh.size() < 6)
        return result;
    const qsizetype stshiSize = readU16(stsh, 0);
    if (2 + stshiSize > stsh.size() || stshiSize < 4)
        return result;
    const qsizetype count = readU16(stsh, 2);
    const qsizetype stdBaseSize = readU16(stsh, 4);
    qsizetype position = 2 + stshiSize;
    result.styles_.resize(static_cast<std::size_t>(count));
    for (qsizetype istd = 0; istd < count && position + 2 <= stsh.size(); ++istd) {
        const qsizetype size = readU16(stsh, position);
        position += 2;
        if (size > stsh.size() - position)
            break;
        const QByteArrayView entry = stsh.sliced(position, size);
        position += size;
        if (size < stdBaseSize || stdBaseSize < 8)
            continue; // an empty slot
        Style& style = result.styles_[static_cast<std::size_t>(istd)];
        const quint16 kindAndBase = readU16(entry, 2);
        const int kind = kindAndBase & 0x0F;
        const quint16 base = kindAndBase >> 4;
        style.base = base == NoStyle ? -1 : base;
        // The name: a counted string, 8-bit in Word 6.0/95, UTF-16 after it.
        qsizetype at = stdBaseSize;
        if (codes.wordSix) {
            if (at >= size)
                continue;
            at += 1 + qsizetype(static_cast<quint8>(entry[at])) + 1;
        } else {
            if (at + 2 > size)
                continue;
            at += 2 + (qsizetype(readU16(entry, at)) + 1) * 2;
        }
        at += at & 1;
        // Property lists: a paragraph style's paragraph then character properties, a
        // character style's character properties.
        const int chpxIndex = kind == ParagraphStyle ? 1 : kind == CharacterStyle ? 0 : -1;
        for (int upx = 0; upx <= chpxIndex && at + 2 <= size; ++upx) {
            const qsizetype upxSize = readU16(entry, at);
            at += 2;
            if (upxSize > size - at)
                break;
            if (upx == chpxIndex)
                style.chpx = entry.sliced(at, upxSize);
            at += upxSize + (upxSize & 1);
        }
    }
    for (std::size_t istd = 0; istd < result.styles_.size(); ++istd) {
        result.resolve(istd, codes, 0);
        result.anyHidden_ = result.anyHidden_ || result.styles_[istd].vanish == 1;
    }
    for (Style& style : result.styles_)
        style.chpx = {};
    return result;
}

void WordStyles::resolve(std::size_t istd, const SprmCodes& codes, int depth)
{
    Style& style = styles_[istd];
    if (style.resolved)
        return;
    style.resolved = true; // also stops a loop of based-on styles
    qint8 baseVanish = -1;
    int baseFont = -1;
    if (style.base >= 0 && std::size_t(style.base) < styles_.size() && depth < MaxBaseDepth) {
        resolve(std::size_t(style.base), codes, depth + 1);
        baseVanish = styles_[std::size_t(style.base)].vanish;
        baseFont = styles_[std::size_t(style.base)].font;
    }
    qint8 vanish = baseVanish;
    int font = baseFont;
    SprmWalker walker(style.chpx, codes);
    while (walker.next()) {
        const QByteArrayView operand = walker.operand();
        if (walker.sprm() == codes.vanish && !operand.isEmpty()) {
            const auto value = static_cast<quint8>(operand[0]);
            const bool baseOn = baseVanish == 1;
            vanish = value == 0x80 ? baseVanish : value == 0x81 ? qint8(!baseOn) : qint8(value != 0);
        } else if (walker.sprm() == codes.font && operand.size() >= 2) {
            font = readU16(operand, 0);
        }
    }
    style.vanish = vanish;
    style.font = font;
}

qint8 WordStyles::vanishOf(quint16 istd) const
{
    return istd < styles_.size() ? styles_[istd].vanish : -1;
}

bool WordStyles::hidden(quint16 paragraphStyle, quint16 characterStyle) const
{
    const qint8 character = vanishOf(characterStyle);
    return character >= 0 ? character == 1 : vanishOf(paragraphStyle) == 1;
}

int WordStyles::font(quint16 paragraphStyle) const
{
    return paragraphStyle < styles_.size() ? styles_[paragraphStyle].font : -1;
}

} // namespace glyphtally
