#pragma once

#include "window/WindowControls.h"

namespace glyphtally {

class ListViewModel;

// Empties the results list and lays out its columns for the mode: "Character", "Count"
// for one count over all files; "Filename", "Character", "Count" for separate counts.
void selectCountMode(ListViewModel& resultsList, CountMode mode);

} // namespace glyphtally
