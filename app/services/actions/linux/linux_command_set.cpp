#include "services/actions/linux/linux_command_set.h"

#include "services/actions/linux/linux_desktop_capture.h"
#include "services/actions/linux/linux_key_input.h"
#include "services/actions/linux/linux_media_control.h"
#include "services/actions/linux/linux_system_control.h"
#include "services/actions/linux/wayland_desktop_capture.h"
#include "services/actions/linux/wayland_key_input.h"

#include <QHash>

namespace orvane {

namespace {

QString debianPackageOf(const QString &program)
{
    static const QHash<QString, QString> packages = {
        {QStringLiteral("xdotool"), QStringLiteral("xdotool")},
        {QStringLiteral("xclip"), QStringLiteral("xclip")},
        {QStringLiteral("playerctl"), QStringLiteral("playerctl")},
        {QStringLiteral("pactl"), QStringLiteral("pulseaudio-utils")},
        {QStringLiteral("brightnessctl"), QStringLiteral("brightnessctl")},
        {QStringLiteral("scrot"), QStringLiteral("scrot")},
        {QStringLiteral("ffmpeg"), QStringLiteral("ffmpeg")},
        {QStringLiteral("gio"), QStringLiteral("libglib2.0-bin")},
        {QStringLiteral("gsettings"), QStringLiteral("libglib2.0-bin")},
        {QStringLiteral("xdg-open"), QStringLiteral("xdg-utils")},
        {QStringLiteral("xdg-screensaver"), QStringLiteral("xdg-utils")},
        {QStringLiteral("xdg-user-dir"), QStringLiteral("xdg-user-dirs")},
        {QStringLiteral("systemctl"), QStringLiteral("systemd")},
        {QStringLiteral("loginctl"), QStringLiteral("systemd")},
        // Debian's name for the desktop's terminal; any terminal provides it.
        {QStringLiteral("x-terminal-emulator"), QStringLiteral("gnome-terminal")},
        {QStringLiteral("wtype"), QStringLiteral("wtype")},
        {QStringLiteral("wl-copy"), QStringLiteral("wl-clipboard")},
        {QStringLiteral("grim"), QStringLiteral("grim")},
        {QStringLiteral("wf-recorder"), QStringLiteral("wf-recorder")},
    };
    return packages.value(program);
}

} // namespace

DesktopPrograms linuxPrograms(std::shared_ptr<ProcessRunner> runner)
{
    return DesktopPrograms(std::move(runner), debianPackageOf);
}

std::shared_ptr<CommandSet> makeLinuxCommandSet(std::shared_ptr<ProcessRunner> runner, LinuxSystemFiles files,
                                                LinuxAppLauncher::AppFinder findApp, std::optional<DesktopKind> kind)
{
    const DesktopKind desktop = kind.value_or(currentDesktopKind());
    const DesktopPrograms programs = linuxPrograms(std::move(runner));
    // Keys, captures and the front application depend on the desktop; the rest does not.
    const bool x11 = desktop == DesktopKind::x11;
    std::unique_ptr<KeyInput> input;
    std::unique_ptr<DesktopCapture> capture;
    if (x11) {
        input = std::make_unique<LinuxKeyInput>(programs);
        capture = std::make_unique<LinuxDesktopCapture>(programs);
    } else {
        input = std::make_unique<WaylandKeyInput>(programs, desktop);
        capture = std::make_unique<WaylandDesktopCapture>(programs, desktop);
    }
    return std::make_shared<CommandSet>(
        QStringLiteral("linux"),
        CommandSet::Parts{
            .input = std::move(input),
            .media = std::make_unique<LinuxMediaControl>(programs),
            .launcher = std::make_unique<LinuxAppLauncher>(programs, std::move(findApp)),
            .system = std::make_unique<LinuxSystemControl>(programs),
            .capture = std::move(capture),
            .probes = std::make_unique<LinuxDesktopProbes>(programs, std::move(files), desktop),
        });
}

} // namespace orvane
