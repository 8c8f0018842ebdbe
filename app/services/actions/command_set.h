#pragma once
// The operating-system side of actions and desktop services, one part per concern.
// The executor keeps the result rules (messages, exit-code rules) for every set.
//
// `mac` issues the macOS programs and AppleScript; `linux` does the same job with
// Linux desktop tools. Both are compiled everywhere; ORVANE_TOOLS=mac|linux picks a
// whole set (see makeCommandSet), and a set for another display server swaps only
// the parts that depend on it (key input, capture).
//
// Steps may throw: StepFailure carries a finished failed message ("Missing program:
// …"); any other exception becomes "Execution error: " + its text in the executor.
#include "services/actions/app_launcher.h"
#include "services/actions/desktop_capture.h"
#include "services/actions/desktop_probes.h"
#include "services/actions/desktop_programs.h"
#include "services/actions/key_input.h"
#include "services/actions/media_control.h"
#include "services/actions/process_runner.h"
#include "services/actions/system_control.h"

#include <QString>
#include <memory>

namespace orvane {

class CommandSet {
public:
    struct Parts {
        std::unique_ptr<KeyInput> input;
        std::unique_ptr<MediaControl> media;
        std::unique_ptr<AppLauncher> launcher;
        std::unique_ptr<SystemControl> system;
        std::unique_ptr<DesktopCapture> capture;
        std::unique_ptr<DesktopProbes> probes;
    };

    CommandSet(QString name, Parts parts);
    ~CommandSet();

    QString name() const { return m_name; } // "mac" or "linux"

    KeyInput &input() const { return *m_parts.input; }
    MediaControl &media() const { return *m_parts.media; }
    AppLauncher &launcher() const { return *m_parts.launcher; }
    SystemControl &system() const { return *m_parts.system; }
    DesktopCapture &capture() const { return *m_parts.capture; }
    DesktopProbes &probes() const { return *m_parts.probes; }

    // The store's start-up and poll ask the set itself.
    QCoro::Task<std::optional<QString>> hardwareAddress() { return probes().hardwareAddress(); }
    QCoro::Task<QString> frontmostApp() { return probes().frontmostApp(); }
    bool canTellFrontApp() const { return probes().canTellFrontApp(); }
    QStringList namesOfApp(const QString &front) { return probes().namesOfApp(front); }
    QCoro::Task<std::optional<QString>> batteryText() { return probes().batteryText(); }
    QCoro::Task<std::optional<QString>> cpuLoadText() { return probes().cpuLoadText(); }
    QCoro::Task<std::optional<bool>> microphoneMuted() { return probes().microphoneMuted(); }
    std::optional<QString> ipv4Address() { return probes().ipv4Address(); }

private:
    QString m_name;
    Parts m_parts;
};

// "mac" or "linux": the set this name picks; any other name picks the build OS's.
QString commandSetName(const QString &requested);
// The name of the set ORVANE_TOOLS picks, the one makeCommandSet(runner) makes; the
// views ask it to show key combinations the way that set's keyboard names them.
QString chosenCommandSetName();

// The command set named by ORVANE_TOOLS ("mac" or "linux"), else the one of the build OS.
std::shared_ptr<CommandSet> makeCommandSet(std::shared_ptr<ProcessRunner> runner);
// "mac" or "linux"; any other name gives the build OS's set.
std::shared_ptr<CommandSet> makeCommandSet(const QString &name, std::shared_ptr<ProcessRunner> runner);

} // namespace orvane
