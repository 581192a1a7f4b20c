#pragma once

namespace glyphtally {

// Runs a step whose failure means nothing to the caller: untrapped handlers end quietly
// instead of letting a failure into the event loop, and tests that turn failures into a
// result go on as if the step had not happened.
template <typename Step> void ignoringFailures(Step&& step)
{
    try {
        step();
    } catch (...) {
    }
}

} // namespace glyphtally
