#pragma once

#include <QString>

namespace glyphtally {

// The clipboard; each call is one attempt, which may fail when another program holds it.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual bool clear() = 0;
    // format 0 is plain text; any other value names a clipboard format.
    virtual bool setText(const QString& text, int format) = 0;
};

// The shell: opening folders and addresses with their default programs, never through a
// command line.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual void openFolder(const QString& path) = 0;
    virtual void openUrl(const QString& address) = 0;
};

// Lets the event loop handle pending events in the middle of a long handler.
class EventLoop
{
public:
    virtual ~EventLoop() = default;
    virtual void yield() = 0;
};

} // namespace glyphtally
