#pragma once

#include "counting/CountRun.h"

namespace glyphtally {

class CharacterTally;

// Takes a count as tallies, in the order of the files, as a partial count carries it: every
// file through addFile and, with separate counts, that file's tally right after it through
// addTally; with one count, tallies whose merge in order is the count (one a file as the
// engine counts, or one for all the files of a partial count), each after the files it covers.
class CountConsumer
{
public:
    virtual ~CountConsumer() = default;
    virtual void addFile(const CountedFile& file) = 0;
    virtual void addTally(const CharacterTally& tally) = 0;
    // After the last file. Throws Failure when the output cannot be written.
    virtual void finish() = 0;
};

} // namespace glyphtally
