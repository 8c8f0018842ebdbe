#pragma once
// Which display server the desktop session runs on, as its environment says. A Wayland
// session counts as Wayland even when XWayland gives it a DISPLAY: X11 there sees and
// reaches only the X clients.
#include <QProcessEnvironment>

namespace orvane {

enum class DisplayServer { x11, wayland };

// XDG_SESSION_TYPE decides when it names x11 or wayland; otherwise a WAYLAND_DISPLAY
// makes it Wayland, and anything else is X11.
DisplayServer displayServerOf(const QProcessEnvironment &environment);
DisplayServer currentDisplayServer();

} // namespace orvane
