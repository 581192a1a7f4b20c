#include "RemovedOnSignal.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace glyphtally {

namespace {

// The handler may run on any thread at any moment, so it reads only these fixed slots: a
// slot's name is written before it is marked in use, and never freed.
constexpr int SlotCount = 16;

struct Slot
{
    std::atomic<bool> inUse{false};
    char path[PATH_MAX] = {};
};

Slot guardedFiles[SlotCount];
std::mutex claiming;

constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeFilesAndEnd(int signal)
{
    const int savedErrno = errno;
    for (Slot& slot : guardedFiles) {
        if (slot.inUse.load(std::memory_order_acquire))
            ::unlink(slot.path);
    }
    errno = savedErrno;
    // The handler was reset on entry: raised again once it returns, the signal ends the
    // process as if nothing had caught it, and whoever waits on it sees which signal it was.
    ::raise(signal);
}

void installHandlerOnce()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        for (const int signal : HandledSignals) {
            struct sigaction current
            {
            };
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO))
                continue; // ignored (nohup) or someone else's
            struct sigaction action
            {
            };
            action.sa_handler = removeFilesAndEnd;
            action.sa_flags = SA_RESETHAND;
            sigemptyset(&action.sa_mask);
            for (const int other : HandledSignals)
                sigaddset(&action.sa_mask, other);
            ::sigaction(signal, &action, nullptr);
        }
    });
}

} // namespace

RemovedOnSignal::RemovedOnSignal(const QByteArray& path) : slot_(-1)
{
    if (path.size() >= PATH_MAX)
        return;
    installHandlerOnce();
    const std::lock_guard lock(claiming);
    for (int k = 0; k < SlotCount; ++k) {
        if (guardedFiles[k].inUse.load(std::memory_order_relaxed))
            continue;
        std::memcpy(guardedFiles[k].path, path.constData(), std::size_t(path.size()) + 1);
        guardedFiles[k].inUse.store(true, std::memory_order_release);
        slot_ = k;
        return;
    }
}

RemovedOnSignal::~RemovedOnSignal()
{
    if (slot_ >= 0)
        guardedFiles[slot_].inUse.store(false, std::memory_order_release);
}

} // namespace glyphtally
