#pragma once
// The key combinations of Discord's and Zoom's commands on Linux, for every way of
// pressing them (xdotool on X11; wtype or the portal on Wayland).
#include "services/actions/action_steps.h"
#include "services/actions/key_input.h"

namespace orvane {

Hotkey discordKeys(DiscordCommand command);
Hotkey zoomKeys(ZoomCommand command);

// Zoom lets mute, video and screen sharing be global shortcuts (its "Enable Global
// Shortcut" setting); leaving a meeting, and every Discord keybind, reach the app only
// while its window is in front.
bool isZoomGlobalShortcut(ZoomCommand command);

} // namespace orvane
