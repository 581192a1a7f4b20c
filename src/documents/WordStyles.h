#pragma once

#include "documents/WordSprms.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

namespace glyphtally {

// What the style sheet (STSH) of a binary Word document says about the text: which
// paragraph and character styles hide it, and which font they set, each through the
// styles they are based on (istdBase).
class WordStyles
{
public:
    // The style sheet is read as far as it is whole; a damaged one gives no styles.
    static WordStyles read(QByteArrayView stsh, const SprmCodes& codes);

    // Whether text in a paragraph of this style, with this character style, is hidden
    // by its styles alone.
    bool hidden(quint16 paragraphStyle, quint16 characterStyle) const;
    // The font a paragraph style's text is in, or -1 when it names none.
    int font(quint16 paragraphStyle) const;
    bool anyHidden() const { return anyHidden_; }

private:
    struct Style
    {
        qint8 vanish = -1; // -1: the style leaves it alone
        int font = -1;
        int base = -1;
        QByteArrayView chpx;
        bool resolved = false;
    };
    void resolve(std::size_t istd, const SprmCodes& codes, int depth);
    qint8 vanishOf(quint16 istd) const;

    std::vector<Style> styles_;
    bool anyHidden_ = false;
};

} // namespace glyphtally
