#pragma once

#include "documents/WordSprms.h"
#include "documents/WordStyles.h"

#include <QByteArrayView>
#include <QtGlobal>

#include "documents/Gsf.h"

#include <vector>

namespace glyphtally {

// How formatting shows a character of a binary Word document.
struct CharacterLook
{
    bool leftOut = false; // hidden, directly or by its styles, or a tracked deletion
    char16_t symbol = 0;  // the symbol a "(" placeholder stands for, or 0
    int font = -1;        // the font, when the formatting names one
};

// Where a document's formatting lies: the indexes of its character and paragraph
// formatting pages, read from the table stream (Word 6.0/95: the WordDocument stream).
struct FormattingIndexes
{
    QByteArrayView plcfBteChpx;
    QByteArrayView plcfBtePapx;
};

// The character and paragraph formatting of a binary Word document by stream offset,
// with its style sheet: what hides text, marks it deleted or makes it a symbol.
class CharacterMarks
{
public:
    // Reads the formatting pages the indexes point to in the WordDocument stream. Pages
    // that cannot be right are passed over: their text is read without that formatting.
    static CharacterMarks read(GsfInput* wordDocument, const FormattingIndexes& indexes, WordStyles styles,
                               const SprmCodes& codes);

    // The look of the character at this stream offset.
    const CharacterLook& look(quint32 fc)
    {
        if (fc < cachedStart_ || fc >= cachedEnd_)
            lookUp(fc);
        return cached_;
    }

private:
    struct Run
    {
        quint32 start;
        quint32 end;
        qint16 vanish; // the sprm's operand, or -1
        bool deleted;
        quint16 characterStyle; // 0xFFFF: none
        char16_t symbol;
        int font;
    };
    struct ParagraphRun
    {
        quint32 start;
        quint32 end;
        quint16 style;
    };
    void readCharacterPage(QByteArrayView page, const SprmCodes& codes);
    void readParagraphPage(QByteArrayView page, const SprmCodes& codes);
    void lookUp(quint32 fc);

    WordStyles styles_;
    bool byParagraph_ = false; // whether the paragraph's style matters
    std::vector<Run> runs_;    // sorted by start
    std::vector<ParagraphRun> paragraphs_;
    quint32 cachedStart_ = 1;
    quint32 cachedEnd_ = 0;
    CharacterLook cached_;
};

} // namespace glyphtally
