#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace glyphtally {

// The character properties the text depends on, as they are coded in each version's
// property lists (grpprl): Word 97 sprms are two bytes, Word 6.0/95 ones one byte.
struct SprmCodes
{
    quint16 deleted; // sprmCFRMarkDel: a tracked deletion
    quint16 vanish;  // sprmCFVanish: hidden text
    quint16 style;   // sprmCIstd: the character style
    quint16 symbol;  // sprmCSymbol: the character of a symbol font
    quint16 font;    // sprmCFtc (sprmCRgFtc0): the font
    bool wordSix;

    static const SprmCodes& ofWord97();
    static const SprmCodes& ofWordSix();
};

// A property list, sprm by sprm. A list that is cut short, or a sprm after which
// nothing for characters can follow, ends it.
class SprmWalker
{
public:
    SprmWalker(QByteArrayView grpprl, const SprmCodes& codes) : grpprl_(grpprl), codes_(codes) {}

    // Moves to the next sprm; false at the end.
    bool next();
    quint16 sprm() const { return sprm_; }
    QByteArrayView operand() const { return operand_; }

private:
    qsizetype operandSize(qsizetype at) const;

    QByteArrayView grpprl_;
    const SprmCodes& codes_;
    qsizetype position_ = 0;
    quint16 sprm_ = 0;
    QByteArrayView operand_;
};

} // namespace glyphtally
