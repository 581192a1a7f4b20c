#pragma once

#include <QByteArray>

namespace glyphtally {

// A file that must not outlive this process should it be ended by SIGINT, SIGTERM or SIGHUP
// (Ctrl-C, kill, a closed terminal): while the guard lives, such a signal removes the file
// before the process ends as the signal would end it. A signal the process ignores, or one
// something else already handles, is left alone. Nothing can do this for SIGKILL: files
// that must never be left behind are better never named (O_TMPFILE) until they are whole.
class RemovedOnSignal
{
public:
    explicit RemovedOnSignal(const QByteArray& path);
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

private:
    int slot_;
};

} // namespace glyphtally
