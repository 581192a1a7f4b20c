#pragma once

#include "platform/seams/Desktop.h"

namespace glyphtally {

// Needs only Qt Core, so the headless counter can yield without a screen.
class QtEventLoop final : public EventLoop
{
public:
    void yield() override;
};

} // namespace glyphtally
