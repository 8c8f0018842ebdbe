#pragma once
// The Linux command set (X11 first): xdotool, xclip, playerctl, pactl,
// brightnessctl, scrot, ffmpeg, gio, gsettings, xdg-utils, systemd tools, and the
// kernel's /proc and /sys files for the desktop services. Also what its parts share.
#include "services/actions/command_set.h"
#include "services/actions/linux/linux_app_launcher.h"
#include "services/actions/linux/linux_desktop_probes.h"

namespace orvane {

std::shared_ptr<CommandSet> makeLinuxCommandSet(std::shared_ptr<ProcessRunner> runner, LinuxSystemFiles files = {},
                                                LinuxAppLauncher::AppFinder findApp = {});

// The programs of the Linux parts: a missing one names the Debian package to install.
DesktopPrograms linuxPrograms(std::shared_ptr<ProcessRunner> runner);

// Steps that talk to an X server cannot work on a Wayland-only session: they throw
// StepFailure "Not supported on Wayland yet" there.
void requireX11();

// PulseAudio's names for the default output and input.
inline const QString kDefaultSink = QStringLiteral("@DEFAULT_SINK@");
inline const QString kDefaultSource = QStringLiteral("@DEFAULT_SOURCE@");

} // namespace orvane
