#pragma once

#include <QStringList>

namespace glyphtally {

// What glyphtally says, rather than letting the toolkit abort, when the window has nowhere
// to open.
inline constexpr char NoDisplayMessage[] =
    "glyphtally: no display to open the window on; 'glyphtally --count' counts without one\n";

// Whether the window has somewhere to open: an X or Wayland display (DISPLAY,
// WAYLAND_DISPLAY, or Qt's -display among the arguments), or a Qt platform that needs none
// (offscreen, vnc, the framebuffer...) named by QT_QPA_PLATFORM or -platform.
bool windowHasDisplay(const QStringList& arguments);

} // namespace glyphtally
