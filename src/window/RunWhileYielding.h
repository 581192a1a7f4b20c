#pragma once

#include <functional>

namespace glyphtally {

class EventLoop;

// Runs work that cannot stop to yield on a thread of its own, and yields to the event loop
// every few milliseconds until it is done, so the window keeps repainting. The work must
// touch nothing that the events handled meanwhile can reach. Its failure is raised here.
void runWhileYielding(EventLoop& eventLoop, const std::function<void()>& work);

} // namespace glyphtally
