#include "services/actions/action_executor.h"
#include "services/actions/outcome_text.h"

#include "models/bounded_text.h"
#include "services/actions/integrations/integrations.h"
#include "services/actions/plugins/plugin_host.h"
#include "services/actions/step_failure.h"

#include <QNetworkAccessManager>

namespace orvane {

// The network manager is a QObject child of the executor, so it is deleted with it and needs no
// explicit delete.
ActionExecutor::ActionExecutor(std::shared_ptr<CommandSet> tools, PermissionGate gate, QObject *parent)
    : QObject(parent), m_tools(std::move(tools)), m_gate(std::move(gate)), m_net(new QNetworkAccessManager(this))
{}

ActionExecutor::~ActionExecutor() = default;

QCoro::Task<ActionOutcome> ActionExecutor::run(const Tile &tile)
{
    // Only the kind and configuration matter (and, for a plugin, whose live state the
    // tile shows); copying them keeps the running task independent of the caller's tile.
    return _run(tile.id, tile.actionType, tile.actionConfig);
}

QCoro::Task<ActionOutcome> ActionExecutor::_run(QString tileId, ActionType kind, Json config)
{
    ActionOutcome outcome;
    try {
        outcome = co_await dispatch(tileId, kind, config);
    } catch (const StepFailure &e) {
        outcome = failed(e.message());
    } catch (const std::exception &e) {
        outcome = failed(QStringLiteral("Execution error: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        outcome = failed(QStringLiteral("Execution error: unknown error"));
    }
    // Messages carry program output and configured texts; the answer and the log stay small.
    outcome.message = boundedText(outcome.message);
    co_return outcome;
}

QCoro::Task<ActionOutcome> ActionExecutor::dispatch(const QString &tileId, ActionType kind, const Json &config)
{
    using T = ActionType;
    switch (kind) {
    case T::openApp: co_return co_await _runOpenApp(config);
    case T::openUrl:
    case T::meeting: co_return co_await _runOpenUrl(config);
    case T::shortcut: co_return co_await _runShortcut(config);
    case T::shell: co_return co_await _runShell(config);
    case T::snippet: co_return co_await _runSnippet(config);
    case T::media: co_return co_await _media(textOf(config, kMediaCommands.key, kMediaCommands.absentWord()));
    case T::volumeUp: co_return co_await _runVolume(VolumeStep::up);
    case T::volumeDown: co_return co_await _runVolume(VolumeStep::down);
    case T::muteMic: co_return co_await _runMuteMic();
    case T::muteSystem: co_return co_await _runVolume(VolumeStep::toggleMute);
    case T::toggleCamera: co_return co_await _runToggleCamera();
    case T::brightnessUp: co_return co_await _runBrightness(BrightnessStep::screenUp);
    case T::brightnessDown: co_return co_await _runBrightness(BrightnessStep::screenDown);
    case T::kbBrightnessUp: co_return co_await _runBrightness(BrightnessStep::keyboardUp);
    case T::kbBrightnessDown: co_return co_await _runBrightness(BrightnessStep::keyboardDown);
    case T::dictation: co_return co_await _runDictation();
    case T::screenshot: co_return co_await _runScreenshot();
    case T::timer: co_return co_await _runTimer();
    // The target deck is not acted on here.
    case T::switchPage: co_return succeeded(QStringLiteral("Switched deck page"));
    case T::delay: co_return co_await _runDelay(config);
    case T::macro: co_return co_await _runMacro(config);
    // These tiles show live data gathered by the store's poll.
    case T::statCpu:
    case T::statBattery: co_return succeeded(QStringLiteral("Live data tile"));
    case T::webhook: co_return co_await integrations::_runWebhook(*m_net, config);
    case T::hotkey: co_return co_await _runHotkey(config);
    case T::systemAction:
        co_return co_await _runSystemAction(textOf(config, kSystemCommands.key, kSystemCommands.absentWord()));
    case T::obs: co_return co_await integrations::_runObs(config);
    case T::spotify: co_return co_await _runSpotify(config);
    case T::zoom: co_return co_await _runZoom(config);
    case T::discord: co_return co_await _runDiscord(config);
    case T::smartHome: co_return co_await integrations::_runSmartHome(*m_net, config);
    case T::openFolder: co_return co_await _runOpenFolder(config);
    case T::toggleRecording: co_return co_await _runToggleRecording();
    case T::plugin:
        if (!m_plugins)
            co_return failed(QStringLiteral("Plugins are not available here"));
        co_return co_await m_plugins->run(tileId, config);
    }
    co_return failed(QStringLiteral("Execution error: unknown action kind"));
}

} // namespace orvane
