#pragma once
// The capture benchmark's Wayland side: a headless sway session (tests/wayland/
// wayland-session), this program again inside it as the session's user, sharing a
// window of its own through the portal and PipeWire, and the X11 path's same figures
// beside it. Skipped, with a message, where no session can start.
#include <QPoint>

// In the session: shares, measures, prints the figures; the process's exit code.
int runWaylandPath();
// Here: starts the session and the run above, prints its lines; the X11 figures first.
void waylandAgainstX11();
