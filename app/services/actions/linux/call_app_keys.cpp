#include "services/actions/linux/call_app_keys.h"

namespace orvane {

namespace {
Hotkey keys(const char *key, bool shift, bool option, bool control)
{
    Hotkey k;
    k.key = QString::fromLatin1(key);
    k.shift = shift;
    k.option = option;
    k.control = control;
    return k;
}
} // namespace

Hotkey discordKeys(DiscordCommand command)
{
    switch (command) {
    case DiscordCommand::muteMic: return keys("m", true, false, true);
    case DiscordCommand::deafen: return keys("d", true, false, true);
    case DiscordCommand::toggleOverlay: return keys("`", true, false, false);
    }
    Q_UNREACHABLE();
}

Hotkey zoomKeys(ZoomCommand command)
{
    switch (command) {
    case ZoomCommand::muteMic: return keys("a", false, true, false);
    case ZoomCommand::toggleVideo: return keys("v", false, true, false);
    case ZoomCommand::shareScreen: return keys("s", true, true, false);
    case ZoomCommand::leaveMeeting: return keys("q", false, true, false);
    }
    Q_UNREACHABLE();
}

bool isZoomGlobalShortcut(ZoomCommand command) { return command != ZoomCommand::leaveMeeting; }

} // namespace orvane
