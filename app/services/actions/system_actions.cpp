// System commands, brightness, the camera and the clock.
#include "services/actions/action_executor.h"
#include "services/actions/outcome_text.h"

namespace orvane {

QCoro::Task<ActionOutcome> ActionExecutor::_runSystemAction(QString command)
{
    const auto system = kSystemCommands.from(command);
    if (!system)
        co_return failed(QStringLiteral("Unknown system command: ") + command);

    const ProcessResult r = co_await m_tools->system().systemCommand(*system);
    switch (*system) {
    case SystemCommand::lock:
        co_return r.ok() ? succeeded(QStringLiteral("Locked screen")) : failed(QStringLiteral("Failed to lock screen"));
    case SystemCommand::screensaver:
        co_return r.ok() ? succeeded(QStringLiteral("Started screen saver"))
                         : failed(QStringLiteral("Failed to start screen saver"));
    default:
        co_return r.ok() ? succeeded(QStringLiteral("Executed ") + command)
                         : failed(QStringLiteral("Failed: ") + r.stdErr.trimmed());
    }
}

QCoro::Task<ActionOutcome> ActionExecutor::_runBrightness(BrightnessStep step)
{
    // No result comes back, so the wording below depends on the requested step alone; only an
    // exception prevents it.
    co_await m_tools->system().brightness(step);
    switch (step) {
    case BrightnessStep::screenUp: co_return succeeded(QStringLiteral("Brightness Up"));
    case BrightnessStep::screenDown: co_return succeeded(QStringLiteral("Brightness Down"));
    case BrightnessStep::keyboardUp: co_return succeeded(QStringLiteral("KB Brightness Up"));
    case BrightnessStep::keyboardDown: co_return succeeded(QStringLiteral("KB Brightness Down"));
    }
    // Reached only if a BrightnessStep has no case above, which is undefined behaviour in a
    // release build.
    Q_UNREACHABLE();
}

QCoro::Task<ActionOutcome> ActionExecutor::_runToggleCamera()
{
    // The flag turns only once the camera application started: a failed run (none
    // installed) throws past it and leaves the face as it was.
    const QString app = co_await m_tools->launcher().launchCamera();
    m_env.cameraOn = !m_env.cameraOn;
    co_return succeeded(QStringLiteral("Launched Camera (") + app + u')');
}

QCoro::Task<ActionOutcome> ActionExecutor::_runTimer()
{
    // The clock application has no way to be handed the minutes.
    co_await m_tools->launcher().openClock();
    // openClock() reports nothing back, so this is the outcome whenever it does not throw.
    co_return succeeded(QStringLiteral("Opened Clock app for Timer"));
}

} // namespace orvane
