#include "InterfaceThreadQueue.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

namespace glyphtally {

namespace {

// Events are handled for at most this long before the window's own events get their turn.
constexpr qint64 SliceMilliseconds = 10;
// How soon the interface thread looks again for work after it found none.
constexpr int LookAgainMilliseconds = 2;

} // namespace

InterfaceThreadQueue::InterfaceThreadQueue() = default;

InterfaceThreadQueue::~InterfaceThreadQueue()
{
    close();
}

template <typename Done> void InterfaceThreadQueue::waitUntil(std::unique_lock<std::mutex>& lock, Done done)
{
    ++waiting_;
    changed_.wait(lock, done);
    --waiting_;
}

void InterfaceThreadQueue::wakeWaiters()
{
    bool anyWaiting = false;
    {
        const std::lock_guard lock(mutex_);
        anyWaiting = waiting_ > 0;
    }
    if (anyWaiting)
        changed_.notify_all();
}

std::uint64_t InterfaceThreadQueue::push(std::function<void()> event, bool urgent, std::unique_lock<std::mutex>& lock)
{
    waitUntil(lock, [this] { return closed_ || pending_.size() < MostPending; });
    if (closed_)
        throw Closed();
    pending_.push_back(std::move(event));
    if (!handlingAsked_ || urgent) {
        handlingAsked_ = true;
        askForHandling();
    }
    return ++posted_;
}

void InterfaceThreadQueue::post(std::function<void()> event)
{
    std::unique_lock lock(mutex_);
    push(std::move(event), false, lock);
}

void InterfaceThreadQueue::postAndWait(std::function<void()> event)
{
    std::unique_lock lock(mutex_);
    const std::uint64_t number = push(std::move(event), true, lock);
    waitUntil(lock, [&] { return closed_ || handled_ >= number; });
    if (handled_ < number)
        throw Closed();
}

void InterfaceThreadQueue::close()
{
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        pending_.clear();
    }
    changed_.notify_all();
}

void InterfaceThreadQueue::askForHandling()
{
    QMetaObject::invokeMethod(
        &context_, [this] { handlePending(); }, Qt::QueuedConnection);
}

void InterfaceThreadQueue::lookAgainSoon()
{
    QTimer::singleShot(LookAgainMilliseconds, &context_, [this] {
        {
            const std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                handlingAsked_ = false;
                return;
            }
        }
        handlePending();
    });
}

void InterfaceThreadQueue::handlePending()
{
    // A modal box opened by an event runs an event loop of its own: the event that opened it
    // finishes first, and the loop below then goes on.
    if (handling_)
        return;
    handling_ = true;
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        std::function<void()> event;
        {
            const std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                lookAgainSoon();
                break;
            }
            if (slice.elapsed() >= SliceMilliseconds) {
                askForHandling();
                break;
            }
            event = std::move(pending_.front());
            pending_.pop_front();
        }
        wakeWaiters();
        try {
            event();
        } catch (...) {
            // The events trap their own failures; nothing may reach Qt's event loop.
        }
        {
            const std::lock_guard lock(mutex_);
            ++handled_;
        }
        wakeWaiters();
    }
    handling_ = false;
}

} // namespace glyphtally
