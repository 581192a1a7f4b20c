#pragma once

#include <QRect>

#include <optional>

namespace glyphtally {

class SettingsStore;

// Where the window stood and how large it was when it was last closed, kept in the settings
// as "WindowLeft", "WindowTop" (its frame's top left), "WindowWidth", "WindowHeight" and
// "WindowMaximized".
struct WindowPlacement
{
    QRect geometry;
    bool maximized = false;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// None when the settings hold no whole placement.
std::optional<WindowPlacement> rememberedPlacement(SettingsStore& settings);
// Throws Failure when the store cannot be written. A maximized window keeps the place it
// had before, to go back to.
void rememberPlacement(SettingsStore& settings, const WindowPlacement& placement);

// Where the window opens on a screen whose free area is available: where it was last, at
// least as large as designed and no larger than the screen, moved onto the screen where it
// would stand off it; the first time, at the designed size in the middle of the screen.
WindowPlacement openingPlacement(const std::optional<WindowPlacement>& remembered, QSize designedSize, QRect available);

} // namespace glyphtally
