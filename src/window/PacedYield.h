#pragma once

#include <chrono>

namespace glyphtally {

class EventLoop;

// Yields to the event loop whenever a stretch of work has run for the interval since the
// last yield, so that the window keeps painting and can be closed while a long file is
// read. Called between pieces of work; cheap when no yield is due.
class PacedYield
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds DefaultInterval{50};

    explicit PacedYield(EventLoop& eventLoop, Clock::duration interval = DefaultInterval);
    void operator()();

private:
    EventLoop& eventLoop_;
    Clock::duration interval_;
    Clock::time_point due_;
};

} // namespace glyphtally
