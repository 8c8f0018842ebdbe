#pragma once
// The Linux command set (X11 first): xdotool, xclip, playerctl, pactl,
// brightnessctl, scrot, ffmpeg, gio, gsettings, xdg-utils, systemd tools, and the
// kernel's /proc and /sys files for the desktop services.
#include "services/actions/command_set.h"
#include "services/actions/tool_output.h"

#include <functional>

namespace orvane {

// Where the kernel's files are read from (tests point these at a prepared folder).
struct LinuxSystemFiles {
    QString procDir = QStringLiteral("/proc");
    QString sysDir = QStringLiteral("/sys");
};

class LinuxCommandSet : public CommandSet {
public:
    // The .desktop file of the installed application with this name, if any.
    using AppFinder = std::function<std::optional<QString>(const QString &name)>;

    explicit LinuxCommandSet(std::shared_ptr<ProcessRunner> runner, LinuxSystemFiles files = {},
                             AppFinder findApp = {});

    QString name() const override { return QStringLiteral("linux"); }

    QCoro::Task<ProcessResult> openApp(QString appName, QString appPath) override;
    QCoro::Task<ProcessResult> open(QString target) override;
    QCoro::Task<ProcessResult> runShortcut(QString name) override;
    QCoro::Task<ProcessResult> shell(QString command) override;
    QCoro::Task<> paste(QString text) override;
    QCoro::Task<std::optional<QString>> runningPlayer() override;
    QCoro::Task<> sendToPlayer(QString player, MediaCommand command) override;
    QCoro::Task<> volume(VolumeStep step) override;
    QCoro::Task<QString> toggleMicrophone() override;
    QCoro::Task<QString> launchCamera() override;
    QCoro::Task<> brightness(BrightnessStep step) override;
    QCoro::Task<> dictation() override;
    QCoro::Task<QString> desktopFolder() override;
    QCoro::Task<ProcessResult> screenshot(QString path) override;
    QCoro::Task<LongRunStart> startRecording(QString path) override;
    QCoro::Task<> beep() override;
    QCoro::Task<> openClock() override;
    QCoro::Task<ProcessResult> systemCommand(SystemCommand command) override;
    QCoro::Task<ProcessResult> hotkey(Hotkey key) override;
    QCoro::Task<ProcessResult> spotify(SpotifyCommand command, QString uri) override;
    QCoro::Task<ProcessResult> controlCallApp(CallApp app, QString command) override;

    QCoro::Task<std::optional<QString>> hardwareAddress() override;
    QCoro::Task<QString> frontmostApp() override;
    QCoro::Task<std::optional<QString>> batteryText() override;
    QCoro::Task<std::optional<QString>> cpuLoadText() override;
    QCoro::Task<std::optional<bool>> microphoneMuted() override;
    std::optional<QString> ipv4Address() override;

    // xdotool's name for a key combination, e.g. "super+shift+comma".
    static QString xdotoolCombo(const Hotkey &key);
    // Where the user's shortcut scripts live: $XDG_CONFIG_HOME/orvane/shortcuts.
    static QString shortcutsFolder();

protected:
    QString packageOf(const QString &program) const override;

private:
    QCoro::Task<ProcessResult> xdotool(QStringList args);
    QCoro::Task<ProcessResult> pactl(QStringList args);
    QCoro::Task<ProcessResult> playerctl(QStringList args);
    std::optional<QString> defaultInterface() const;
    QString readFile(const QString &path) const;

    LinuxSystemFiles m_files;
    AppFinder m_findApp;
    CpuTimes m_lastCpu; // zero until the first reading: the first load is the average since boot
};

} // namespace orvane
