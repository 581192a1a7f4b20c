#pragma once

#include <QString>
#include <QStringView>

namespace glyphtally {

// The text of a main story as it is built, held under a cap so that no document can make
// it grow without bound.
class StoryText
{
public:
    explicit StoryText(qint64 maxTextBytes);

    void append(QChar character);
    void append(QStringView text);
    void appendParagraphEnd() { append(u'\r'); }
    // A cell end or row end: the paragraph mark followed by the end-of-cell mark.
    void appendCellEnd() { append(u"\r\a"); }
    // Ends a table cell whose content began at cellStart: its last paragraph mark, if it
    // has one, becomes the cell end.
    void endCell(qsizetype cellStart);

    qsizetype size() const { return text_.size(); }
    // Takes back what was appended after the first size units.
    void truncate(qsizetype size) { text_.truncate(size); }
    // The finished text; a story always ends with a paragraph mark.
    QString finish() &&;

private:
    void makeRoom(qsizetype count);

    QString text_;
    qsizetype maxUnits_;
    qint64 maxTextBytes_;
};

} // namespace glyphtally
