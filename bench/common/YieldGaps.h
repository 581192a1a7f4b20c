#pragma once

// Measures how long the window goes without handling its events while a handler runs: the
// longest gap between two yields to the event loop (or from the click to the first), the
// time spent handling events in the yields, and the longest single yield. Each yield
// handles the window's events as the program's own does, so painting is paid for.

#include "fakes/Fakes.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <sys/resource.h>

namespace glyphtally {

class YieldGaps
{
public:
    using Clock = std::chrono::steady_clock;

    explicit YieldGaps(FakeEventLoop& eventLoop)
    {
        eventLoop.onYield = [this](int) {
            const Clock::time_point now = Clock::now();
            longestGap_ = std::max(longestGap_, now - last_);
            QApplication::processEvents();
            last_ = Clock::now();
            handling_ += last_ - now;
            longestHandling_ = std::max(longestHandling_, last_ - now);
        };
    }

    // Times one click of a handler.
    template <typename Click> void time(Click&& click)
    {
        start_ = last_ = Clock::now();
        click();
        end_ = Clock::now();
    }

    static double milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }
    double total() const { return milliseconds(end_ - start_); }
    double handlingEvents() const { return milliseconds(handling_); }
    double longestHandling() const { return milliseconds(longestHandling_); }
    double longestGap() const { return milliseconds(longestGap_); }
    double afterLastYield() const { return milliseconds(end_ - last_); }

    static long peakMemoryMiB()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss / 1024;
    }

private:
    Clock::time_point start_;
    Clock::time_point end_;
    Clock::time_point last_;
    Clock::duration longestGap_{};
    Clock::duration handling_{};
    Clock::duration longestHandling_{};
};

} // namespace glyphtally
