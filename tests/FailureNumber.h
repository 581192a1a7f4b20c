#pragma once

#include "platform/Failure.h"

#include <functional>

namespace glyphtally {

// The number of the Failure an action throws, or 0 when it throws none.
inline int failureNumber(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return failure.number();
    }
    return 0;
}

} // namespace glyphtally
