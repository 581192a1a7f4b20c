#pragma once

#include "FrequencyTable.h"

#include <QStringView>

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

// The tally's table ordered by falling count. Reports the number of entries as the
// progress maximum and then each ordering pass as the progress value; an empty tally
// gives the one entry ("-1", -1) and reports nothing. Throws Failure "Overflow".
FrequencyTable sortByCount(const CharacterTally& tally, ProgressDisplay& progress);
// The same where no progress is shown.
FrequencyTable sortByCount(const CharacterTally& tally);
FrequencyTable sortByCount(QStringView text, ProgressDisplay& progress);

} // namespace glyphtally
