#include "RunWhileYielding.h"

#include "platform/seams/Desktop.h"

#include <chrono>
#include <future>

namespace glyphtally {

namespace {

// Short enough that the window never looks frozen, long enough not to spin.
constexpr std::chrono::milliseconds YieldInterval{5};

} // namespace

void runWhileYielding(EventLoop& eventLoop, const std::function<void()>& work)
{
    std::future<void> done = std::async(std::launch::async, work);
    while (done.wait_for(YieldInterval) != std::future_status::ready)
        eventLoop.yield();
    done.get();
}

} // namespace glyphtally
