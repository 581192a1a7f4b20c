/*
 * Holds a main story's UTF-16 text under a cap. Every append calls makeRoom first, which throws
 * tooMuchText when the text would pass the cap, so nothing is half appended.
 */
#include "documents/StoryText.h"

#include "documents/DocumentFailures.h"

namespace glyphtally {

// The byte cap becomes a count of UTF-16 units: 1001 bytes allow 500 units.
StoryText::StoryText(qint64 maxTextBytes)
    : maxUnits_(static_cast<qsizetype>(maxTextBytes / qint64(sizeof(char16_t)))), maxTextBytes_(maxTextBytes)
{}

void StoryText::makeRoom(qsizetype count)
{
    // The count is compared with the room left, so no sum is formed that could overflow.
    if (count > maxUnits_ - text_.size())
        throw documentfailures::tooMuchText(maxTextBytes_);
}

void StoryText::append(QChar character)
{
    makeRoom(1);
    text_.append(character);
}

void StoryText::append(QStringView text)
{
    makeRoom(text.size());
    text_.append(text);
}

void StoryText::endCell(qsizetype cellStart)
{
    // A non-empty cell that ends in a paragraph mark only gains \a after it; an empty cell gets
    // both marks.
    if (text_.size() > cellStart && text_.endsWith(u'\r'))
        append(u'\a');
    else
        appendCellEnd();
}

QString StoryText::finish() &&
{
    if (!text_.endsWith(u'\r'))
        appendParagraphEnd();
    return std::move(text_);
}

} // namespace glyphtally
