/*
 * Qt-backed classes implementing the Clipboard and Shell seams, used by the widget layer.
 */
#pragma once

#include "platform/seams/Desktop.h"

namespace glyphtally {

class QtClipboard final : public Clipboard
{
public:
    bool clear() override;
    bool setText(const QString& text, int format) override;
};

class DesktopShell final : public Shell
{
public:
    void openFolder(const QString& path) override;
    void openUrl(const QString& address) override;
};

} // namespace glyphtally
