#pragma once
// The Linux command set: xdotool, xclip, scrot and ffmpeg on X11; wtype, wl-clipboard,
// grim, wf-recorder and the host's portal and compositor clients on Wayland; playerctl,
// pactl, brightnessctl, gio, gsettings, xdg-utils, systemd tools, and the kernel's /proc
// and /sys files everywhere. Also what its parts share.
#include "services/actions/command_set.h"
#include "services/actions/linux/linux_app_launcher.h"
#include "services/actions/linux/linux_desktop_probes.h"
#include "models/desktop_session.h"

namespace orvane {

// `kind`: the desktop whose ways the set takes; none: this session's (learned once).
std::shared_ptr<CommandSet> makeLinuxCommandSet(std::shared_ptr<ProcessRunner> runner, LinuxSystemFiles files = {},
                                                LinuxAppLauncher::AppFinder findApp = {},
                                                std::optional<DesktopKind> kind = std::nullopt);

// The programs of the Linux parts: a missing one names the Debian package to install.
DesktopPrograms linuxPrograms(std::shared_ptr<ProcessRunner> runner);

// PulseAudio's names for the default output and input.
inline const QString kDefaultSink = QStringLiteral("@DEFAULT_SINK@");
inline const QString kDefaultSource = QStringLiteral("@DEFAULT_SOURCE@");

} // namespace orvane
