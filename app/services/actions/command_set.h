#pragma once
// The operating-system side of actions and desktop services. Each step a tile or
// the store's poll needs from the desktop goes through one of these calls; the
// executor keeps the result rules (messages, exit-code rules) for both sets.
//
// `mac` issues the macOS programs and AppleScript; `linux` does the same job with
// Linux desktop tools. Both are compiled everywhere; ORVANE_TOOLS=mac|linux picks
// one (see makeCommandSet).
//
// Steps may throw: StepFailure carries a finished failed message ("Missing program:
// …"); any other exception becomes "Execution error: " + its text in the executor.
#include "services/actions/action_steps.h"
#include "services/actions/process_runner.h"

#include <QString>
#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

namespace orvane {

class CommandSet {
public:
    explicit CommandSet(std::shared_ptr<ProcessRunner> runner);
    virtual ~CommandSet();

    virtual QString name() const = 0; // "mac" or "linux"
    ProcessRunner &runner() const { return *m_runner; }

    // ---- action steps ----
    // appPath may be empty (it is only set on entries from the installed-app scan).
    virtual QCoro::Task<ProcessResult> openApp(QString appName, QString appPath) = 0;
    // A web link or a folder in the user's default handler.
    virtual QCoro::Task<ProcessResult> open(QString target) = 0;
    virtual QCoro::Task<ProcessResult> runShortcut(QString name) = 0;
    virtual QCoro::Task<ProcessResult> shell(QString command) = 0;
    // Puts the text on the clipboard and presses the paste keys; exit codes are not looked at.
    virtual QCoro::Task<> paste(QString text) = 0;
    // The media player to control, none when no player is running.
    virtual QCoro::Task<std::optional<QString>> runningPlayer() = 0;
    virtual QCoro::Task<> sendToPlayer(QString player, MediaCommand command) = 0;
    virtual QCoro::Task<> volume(VolumeStep step) = 0;
    // Toggles the microphone; answers "muted" or "unmuted" (the mac script's own answer).
    virtual QCoro::Task<QString> toggleMicrophone() = 0;
    // Starts the camera application and answers its name.
    virtual QCoro::Task<QString> launchCamera() = 0;
    virtual QCoro::Task<> brightness(BrightnessStep step) = 0;
    virtual QCoro::Task<> dictation() = 0;
    // Where screenshots and recordings go.
    virtual QCoro::Task<QString> desktopFolder() = 0;
    virtual QCoro::Task<ProcessResult> screenshot(QString path) = 0;
    virtual QCoro::Task<LongRunStart> startRecording(QString path) = 0;
    virtual QCoro::Task<> beep() = 0;
    virtual QCoro::Task<> openClock() = 0;
    virtual QCoro::Task<ProcessResult> systemCommand(SystemCommand command) = 0;
    virtual QCoro::Task<ProcessResult> hotkey(Hotkey key) = 0;
    virtual QCoro::Task<ProcessResult> spotify(SpotifyCommand command, QString uri) = 0;
    // Brings the application forward and sends the command's key combination. Answers
    // like the mac script: exit 0 with "success" on standard output, otherwise the
    // reason (such as "Discord is not running") on standard output or none.
    virtual QCoro::Task<ProcessResult> controlCallApp(CallApp app, QString command) = 0;

    // ---- desktop services (start-up and the two-second poll); these never throw ----
    // The hardware (MAC) address; none when it cannot be read.
    virtual QCoro::Task<std::optional<QString>> hardwareAddress() = 0;
    // The frontmost application's name, "" when unknown.
    virtual QCoro::Task<QString> frontmostApp() = 0;
    // Battery charge as digits + "%", none when unknown.
    virtual QCoro::Task<std::optional<QString>> batteryText() = 0;
    // CPU load as a whole number + "%", none when unknown.
    virtual QCoro::Task<std::optional<QString>> cpuLoadText() = 0;
    // Whether the microphone is muted, none when it cannot be read.
    virtual QCoro::Task<std::optional<bool>> microphoneMuted() = 0;
    // The IPv4 address phones reach this desktop at (Wi-Fi or LAN), none when there is none.
    virtual std::optional<QString> ipv4Address() = 0;

protected:
    // Runs a program. One that cannot be started throws: StepFailure "Missing program: NAME
    // (install the PACKAGE package)" when it is not installed and its package is known,
    // otherwise std::runtime_error with the system's reason.
    QCoro::Task<ProcessResult> exec(QString program, QStringList args, RunOptions options = {});
    // Starts a long-running program, with the same rules as exec for one that cannot start.
    QCoro::Task<LongRunStart> execLong(QString program, QStringList args);
    // Runs a program for a query: nothing is thrown, a failed start reads as not ok.
    QCoro::Task<ProcessResult> query(QString program, QStringList args);
    // The Debian package that provides the program, empty when unknown.
    virtual QString packageOf(const QString &program) const;

private:
    std::shared_ptr<ProcessRunner> m_runner;
};

// "Missing program: NAME (install the PACKAGE package)".
QString missingProgramMessage(const QString &program, const QString &package);

// Values from tiles and the system go to programs after an end-of-options marker
// ("--"). For programs that do not take one, a path that starts with "-" is given
// as "./-…", the same file to them but never an option. Other paths pass unchanged.
inline const QString kEndOfOptions = QStringLiteral("--");
QString pathOperand(const QString &path);

// The command set named by ORVANE_TOOLS ("mac" or "linux"), else the one of the build OS.
std::shared_ptr<CommandSet> makeCommandSet(std::shared_ptr<ProcessRunner> runner);
// "mac" or "linux"; any other name gives the build OS's set.
std::shared_ptr<CommandSet> makeCommandSet(const QString &name, std::shared_ptr<ProcessRunner> runner);

} // namespace orvane
