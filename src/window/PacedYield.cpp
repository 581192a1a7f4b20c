/*
 * Lets the event loop run only once the interval has passed since construction or the last yield.
 */
#include "PacedYield.h"

#include "platform/seams/Desktop.h"

namespace glyphtally {

PacedYield::PacedYield(EventLoop& eventLoop, Clock::duration interval)
    : eventLoop_(eventLoop), interval_(interval), due_(Clock::now() + interval)
{}

void PacedYield::operator()()
{
    if (Clock::now() < due_)
        return;
    eventLoop_.yield();
    // Timed after the yield returns, so time spent in events never shortens the next stretch.
    due_ = Clock::now() + interval_;
}

} // namespace glyphtally
