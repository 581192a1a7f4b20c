#pragma once

#include "platform/word/FieldNesting.h"
#include "platform/word/StoryText.h"

namespace glyphtally {

// Turns the characters of a binary Word main story into its text: field codes and
// markers out, cell and row marks as CR BEL, picture and drawing anchors dropped.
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
            fields_.begin();
            return;
        case 0x14:
            fields_.separate();
            return;
        case 0x15:
            fields_.end();
            return;
        default:
            break;
        }
        if (leftOut || !fields_.inResult())
            return;
        switch (unit) {
        case 0x01: // picture anchor
        case 0x08: // drawing anchor
            return;
        case 0x07:
            story_.appendCellEnd();
            return;
        default:
            story_.append(QChar(unit));
        }
    }

private:
    StoryText& story_;
    FieldNesting fields_;
};

} // namespace glyphtally
