/*
 * Declares the macOS side of the command-set interface, to be driven through the base class.
 * Nearly all operations are coroutines, so a caller has to co_await the task before it can use the
 * result; name() and ipv4Address() answer directly. The AppleScript texts come from static
 * functions that need neither an instance nor a process runner, which lets a text be checked
 * without running it.
 */
#pragma once
// The macOS command set: `open`, `osascript`, `shortcuts`, `/bin/zsh`, `pbcopy`,
// `screencapture`, `pmset`, `sh`/`ifconfig`/`awk`/`ps`, with their AppleScript texts.
#include "services/actions/command_set.h"

namespace orvane {

class MacCommandSet : public CommandSet {
public:
    // `processors` shares the summed CPU percentages of all processes.
    explicit MacCommandSet(std::shared_ptr<ProcessRunner> runner, int processors = 0);

    QString name() const override { return QStringLiteral("mac"); }

    // The coroutines take their arguments by value because a coroutine keeps its parameters in its
    // own frame. A reference could dangle once the task is suspended and the caller's string is
    // gone. The static script builders finish before they return, so they can take references.
    QCoro::Task<ProcessResult> openApp(QString appName, QString appPath) override;
    QCoro::Task<ProcessResult> open(QString target) override;
    QCoro::Task<ProcessResult> runShortcut(QString name) override;
    QCoro::Task<ProcessResult> shell(QString command) override;
    QCoro::Task<> paste(QString text) override;
    QCoro::Task<std::optional<QString>> runningPlayer() override;
    // The executor passes the name that runningPlayer() returned and skips this call when there
    // was none. The task carries no result, so only an exception can tell the caller of a failure.
    QCoro::Task<> sendToPlayer(QString player, MediaCommand command) override;
    QCoro::Task<> volume(VolumeStep step) override;
    // The answer is used as data as well as text: the executor compares it with exactly "muted" to
    // set its microphone flag, then shows it to the user.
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

    // The AppleScript texts, also used by the tests that check them.
    static QString hotkeyScript(const Hotkey &key);
    static QString spotifyScript(SpotifyCommand command, const QString &uri);
    static QString callAppScript(CallApp app, const QString &command);

private:
    QCoro::Task<ProcessResult> osascript(QString script);

    int m_processors;
};

} // namespace orvane
