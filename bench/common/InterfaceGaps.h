#pragma once

// Measures how long the window goes without handling its events while a count runs on its
// own thread: a timer due every millisecond on the interface thread notes each time it
// fires, and the longest time between two firings (or from the click to the first, or from
// the last to the end) is the longest the window stood still.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <sys/resource.h>

namespace glyphtally {

class InterfaceGaps
{
public:
    // Clicks, then handles the window's events until done() says the run is over.
    void time(const std::function<void()>& click, const std::function<bool()>& done)
    {
        QEventLoop loop;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heartbeat, &QTimer::timeout, &loop, [&] {
            beat();
            if (done())
                loop.quit();
        });
        clock_.start();
        last_ = 0;
        heartbeat.start(1);
        click();
        beat();
        if (!done())
            loop.exec();
        beat();
        total_ = clock_.nsecsElapsed();
        ++beats_;
    }

    double total() const { return milliseconds(total_); }
    double longestGap() const { return milliseconds(longestGap_); }
    long beats() const { return beats_; }

    static long peakMemoryMiB()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss / 1024;
    }

private:
    static double milliseconds(qint64 nanoseconds) { return static_cast<double>(nanoseconds) / 1e6; }

    void beat()
    {
        const qint64 now = clock_.nsecsElapsed();
        longestGap_ = std::max(longestGap_, now - last_);
        last_ = now;
        ++beats_;
    }

    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 total_ = 0;
    qint64 longestGap_ = 0;
    long beats_ = 0;
};

} // namespace glyphtally
