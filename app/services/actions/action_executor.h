#pragma once
// Performs a tile's action on the desktop and reports a short message with a status.
// The result rules (messages, exit-code rules, the shell's danger check, delay and
// macro) live here; every operating-system step goes through a part of the command set.
#include "models/action_type.h"
#include "models/json.h"
#include "models/outcomes.h"
#include "models/tile.h"
#include "services/actions/command_set.h"

#include <QObject>
#include <QRegularExpression>
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace orvane {

namespace plugins {
class PluginHost;
}

// Desktop state the store publishes as live data after the matching actions run.
struct MacEnv {
    bool micMuted = false;
    bool cameraOn = true;
    bool recording = false;

    // The state a toggle kind (isToggleKind) reports; false for any other kind.
    bool isOn(ActionType toggle) const
    {
        switch (toggle) {
        case ActionType::muteMic: return micMuted;
        case ActionType::toggleCamera: return cameraOn;
        case ActionType::toggleRecording: return recording;
        default: return false;
        }
    }
};

// False when the kind's permission category is denied. The store's check also turns
// a category still at "ask" into "allowed".
using PermissionGate = std::function<bool(ActionType)>;

class ActionExecutor : public QObject {
    Q_OBJECT
public:
    ActionExecutor(std::shared_ptr<CommandSet> tools, PermissionGate gate, QObject *parent = nullptr);
    ~ActionExecutor() override;

    // Never throws: unexpected errors end in failed "Execution error: " + their text.
    QCoro::Task<ActionOutcome> run(const Tile &tile);

    MacEnv &env() { return m_env; }
    const MacEnv &env() const { return m_env; }
    CommandSet &tools() const { return *m_tools; }
    // Whether a screen recording started here is running.
    bool hasRecorder() const { return recorder != nullptr; }
    // Where `plugin` tiles run; without one they fail.
    void setPlugins(plugins::PluginHost *plugins) { m_plugins = plugins; }

private:
    QCoro::Task<ActionOutcome> _run(QString tileId, ActionType kind, Json config);
    QCoro::Task<ActionOutcome> dispatch(const QString &tileId, ActionType kind, const Json &config);

    // Apps, links, shortcuts, folders.
    QCoro::Task<ActionOutcome> _runOpenApp(const Json &config);
    QCoro::Task<ActionOutcome> _runOpenUrl(const Json &config);
    QCoro::Task<ActionOutcome> _runShortcut(const Json &config);
    QCoro::Task<ActionOutcome> _runOpenFolder(const Json &config);
    static QString _short(const QString &url);

    // Shell.
    QCoro::Task<ActionOutcome> _runShell(const Json &config);
    static const QRegularExpression &_danger();

    // Sound and media.
    QCoro::Task<ActionOutcome> _media(QString command);
    QCoro::Task<ActionOutcome> _runVolume(VolumeStep step);
    QCoro::Task<ActionOutcome> _runMuteMic();

    // Keyboard and text input.
    QCoro::Task<ActionOutcome> _runSnippet(const Json &config);
    QCoro::Task<ActionOutcome> _runHotkey(const Json &config);
    QCoro::Task<ActionOutcome> _runDictation();

    // Screen capture.
    QCoro::Task<ActionOutcome> _runScreenshot();
    QCoro::Task<ActionOutcome> _runToggleRecording();

    // Desktop system.
    QCoro::Task<ActionOutcome> _runSystemAction(QString command);
    QCoro::Task<ActionOutcome> _runBrightness(BrightnessStep step);
    QCoro::Task<ActionOutcome> _runToggleCamera();
    QCoro::Task<ActionOutcome> _runTimer();

    // Sequences.
    QCoro::Task<ActionOutcome> _runDelay(const Json &config);
    QCoro::Task<ActionOutcome> _runMacro(const Json &config);

    // Desktop applications.
    QCoro::Task<ActionOutcome> _runSpotify(const Json &config);
    QCoro::Task<ActionOutcome> _runDiscord(const Json &config);
    QCoro::Task<ActionOutcome> _runZoom(const Json &config);

    std::shared_ptr<CommandSet> m_tools;
    PermissionGate m_gate;
    MacEnv m_env;
    // The running screen recording, if one was started here.
    std::shared_ptr<RunningProcess> recorder;
    QNetworkAccessManager *m_net;
    plugins::PluginHost *m_plugins = nullptr; // the store's, which outlives this
};

} // namespace orvane
