#pragma once

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace glyphtally {

// Hands work from a count run's thread to the interface thread, in the order it was posted.
// The interface thread takes it up between its own events, a few milliseconds' worth at a
// time, so the window keeps painting and taking clicks whatever the run sends; and while
// work keeps coming it looks for more every few milliseconds rather than being woken for
// each piece, which for a run of many small files would cost more than reading them. Made
// on the interface thread.
class InterfaceThreadQueue
{
public:
    // Thrown in a posting thread once the queue is closed: the run is to end.
    struct Closed
    {
    };

    InterfaceThreadQueue();
    ~InterfaceThreadQueue();
    InterfaceThreadQueue(const InterfaceThreadQueue&) = delete;
    InterfaceThreadQueue& operator=(const InterfaceThreadQueue&) = delete;

    // From another thread. Waits while many events are pending, so a fast run cannot heap
    // them up faster than the window shows them.
    void post(std::function<void()> event);
    // From another thread: returns once the interface thread has handled the event (a
    // modal box is closed, a test's step has acted).
    void postAndWait(std::function<void()> event);
    // Drops what is pending; every thread that posts or waits gets Closed from now on.
    void close();

private:
    static constexpr std::size_t MostPending = 8192;

    // Returns the number the event was posted as. An urgent one is handled at once.
    std::uint64_t push(std::function<void()> event, bool urgent, std::unique_lock<std::mutex>& lock);
    void askForHandling();
    // Waits on changed_ until done() holds, counted among those to be woken.
    template <typename Done> void waitUntil(std::unique_lock<std::mutex>& lock, Done done);
    void wakeWaiters();
    // On the interface thread.
    void handlePending();
    void lookAgainSoon();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> pending_;
    std::uint64_t posted_ = 0;
    std::uint64_t handled_ = 0;
    int waiting_ = 0;
    bool handlingAsked_ = false; // the interface thread will look at what is pending
    bool closed_ = false;
    bool handling_ = false; // interface thread only
    QObject context_;       // receives the requests to handle; they die with it
};

} // namespace glyphtally
