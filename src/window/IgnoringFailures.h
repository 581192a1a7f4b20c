#pragma once

#include "ListViewModel.h"
#include "WindowControls.h"

#include <optional>

namespace glyphtally {

// Runs a step whose failure means nothing to the caller: handlers without a trap catch at
// their boundary with it, so nothing escapes into the event loop, and routines that turn
// failures into a result go on as if the step had not happened.
template <typename Step> void ignoringFailures(Step&& step)
{
    try {
        step();
    } catch (...) {
    }
}

// The untrapped removal of a list's selected entry by double-click or key. Nothing moves
// while the hourglass shows, or when no entry is selected.
inline void removeSelectedEntry(const WindowControls& window, ListViewModel& list, const std::optional<int>& selected)
{
    ignoringFailures([&] {
        if (!window.isBusy() && list.itemCount() > 0 && selected)
            list.removeItem(*selected);
    });
}

} // namespace glyphtally
