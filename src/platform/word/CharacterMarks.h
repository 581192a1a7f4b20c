#pragma once

#include "platform/word/ReadLimits.h"

#include <QByteArrayView>
#include <QtGlobal>

#include "platform/word/Gsf.h"

#include <vector>

namespace glyphtally {

// The stretches of a binary Word document's text (by stream offset) whose direct
// character formatting marks them hidden or as a tracked deletion: text the main story
// leaves out.
class CharacterMarks
{
public:
    // Reads the formatting pages that plcfBteChpx (from the table stream) points to in
    // the WordDocument stream. Throws Failure for an index that is cut short or points
    // outside the stream.
    static CharacterMarks read(GsfInput* wordDocument, QByteArrayView plcfBteChpx);

    // Whether the character at this stream offset is left out.
    bool leftOut(quint32 fc)
    {
        if (fc < cachedStart_ || fc >= cachedEnd_)
            lookUp(fc);
        return cachedLeftOut_;
    }

private:
    struct Stretch
    {
        quint32 start;
        quint32 end;
    };
    void lookUp(quint32 fc);
    void readPage(QByteArrayView page);

    std::vector<Stretch> stretches_; // sorted by start
    quint32 cachedStart_ = 1;
    quint32 cachedEnd_ = 0;
    bool cachedLeftOut_ = false;
};

// Whether a list of character properties (a grpprl of sprms) turns on hidden text or
// marks a tracked deletion.
bool grpprlLeavesOut(QByteArrayView grpprl);

} // namespace glyphtally
