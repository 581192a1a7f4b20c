#pragma once

#include "documents/FieldNesting.h"
#include "documents/StoryText.h"

#include <QString>

namespace glyphtally {

// The base text of a phonetic guide (ruby) that an EQ field's code draws, as in
// "EQ \* jc2 \o\ad(\s\up 9(guide),base)": the guides (\s arguments) out. Empty for any
// other field.
QString rubyBaseOfEquation(QStringView code);

// Turns the characters of a binary Word main story into its text: field codes and
// markers out (but the base text of a ruby drawn by an EQ field in), cell and row
// marks as CR BEL, picture and drawing anchors dropped.
class BinaryWordStory
{
public:
    explicit BinaryWordStory(StoryText& story) : story_(story) {}

    // leftOut: the character's formatting hides it or marks it deleted. Field marks
    // still count, so that what follows them is read right.
    void add(char16_t unit, bool leftOut)
    {
        switch (unit) {
        case 0x13:
            beginField();
            return;
        case 0x14:
            if (fields_.depth() == 1)
                collectingCode_ = false;
            fields_.separate();
            return;
        case 0x15:
            endField();
            return;
        default:
            break;
        }
        if (leftOut)
            return;
        if (!fields_.inResult()) {
            if (collectingCode_ && fields_.depth() == 1 && code_.size() < MaxCodeLength)
                code_.append(QChar(unit));
            return;
        }
        switch (unit) {
        case 0x01: // picture anchor
        case 0x08: // drawing anchor
            return;
        case 0x07:
            story_.appendCellEnd();
            break;
        default:
            story_.append(QChar(unit));
        }
        resultSeen_ = true;
    }

private:
    // Longer codes than this are not equations worth reading.
    static constexpr qsizetype MaxCodeLength = 4096;

    void beginField()
    {
        if (fields_.depth() == 0) {
            code_.clear();
            collectingCode_ = true;
            resultSeen_ = false;
        }
        fields_.begin();
    }

    void endField()
    {
        const bool outermost = fields_.depth() == 1;
        fields_.end();
        if (outermost && !resultSeen_ && !code_.isEmpty()) {
            const QString base = rubyBaseOfEquation(code_);
            if (!base.isEmpty())
                story_.append(base);
        }
        if (outermost) {
            code_.clear();
            collectingCode_ = false;
        }
    }

    StoryText& story_;
    FieldNesting fields_;
    QString code_; // of the outermost open field
    bool collectingCode_ = false;
    bool resultSeen_ = false;
};

} // namespace glyphtally
