#pragma once

#include "FrequencyTable.h"

#include <cstdint>
#include <span>
#include <vector>

namespace glyphtally {

class CharacterTally;
class ProgressDisplay;

// Where each entry ends up under the table's exchange sort, given the counts in order of
// first occurrence: element k of the result is the index of the entry that lands at k.
// The sort, for i from 0 to n - 1, exchanges into place i every later entry whose count
// is strictly greater than the one then at i. Its order of equal counts is part of the
// result, so this computes exactly that order, without the sort's quadratic cost.
std::vector<int> exchangeSortOrder(std::span<const std::int32_t> counts);

// The tally's table ordered by falling count; an empty tally gives the one entry
// (EmptyTextMark, -1). Throws Failure "Overflow".
FrequencyTable sortByCount(const CharacterTally& tally);
// Reports the ordering of a table as its passes go: the number of entries as the progress
// maximum, then each pass as the progress value; an empty text's table reports nothing.
void reportOrderingPasses(const FrequencyTable& table, ProgressDisplay& progress);

} // namespace glyphtally
