#pragma once
// The display list of an X server: the active RandR monitors, or the whole root
// window when the server has no monitor list.
#include "host/plugins/screen_backend.h"
#include "host/x11/x11_connection.h"

namespace orvane::host {

// Ids are the monitors' name atoms (the root window id for the whole-screen fallback).
// The main display is the primary monitor, else the one at the origin, else the first.
QList<DisplayInfo> readX11Displays(X11Connection &x);

} // namespace orvane::host
