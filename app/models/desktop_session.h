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

// The kind of desktop, for the steps whose way differs between Wayland desktops:
// GNOME and KDE offer the desktop portals and their own interfaces; every other
// Wayland compositor is taken for a wlroots one (sway, Hyprland, river, Wayfire, …),
// whose protocols the wlroots tools speak.
enum class DesktopKind { x11, gnome, kde, wlroots };

// X11 when the display server is; else XDG_CURRENT_DESKTOP names GNOME or KDE.
DesktopKind desktopKindOf(const QProcessEnvironment &environment);
// Read from this process's environment once: a session does not change kind.
DesktopKind currentDesktopKind();
// "X11", "GNOME", "KDE", "wlroots": for log lines.
const char *desktopKindName(DesktopKind kind);

} // namespace orvane
