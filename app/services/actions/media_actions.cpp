// Media players, output volume and the microphone.
#include "services/actions/action_executor.h"
#include "services/actions/outcome_text.h"

namespace orvane {

QCoro::Task<ActionOutcome> ActionExecutor::_media(QString command)
{
    const MediaCommand media = kMediaCommands.from(command).value_or(MediaCommand::playPause);
    const QString done = media == MediaCommand::next ? QStringLiteral("Skipped to next track")
        : media == MediaCommand::previous            ? QStringLiteral("Previous track")
                                                     : QStringLiteral("Toggled play / pause");
    const auto player = co_await m_tools->media().runningPlayer();
    if (!player)
        co_return succeeded(QStringLiteral("Toggled play / pause"));
    co_await m_tools->media().sendToPlayer(*player, media);
    co_return succeeded(done + QStringLiteral(" in ") + *player);
}

QCoro::Task<ActionOutcome> ActionExecutor::_runVolume(VolumeStep step)
{
    co_await m_tools->media().volume(step);
    switch (step) {
    case VolumeStep::up: co_return succeeded(QStringLiteral("Volume +10%"));
    case VolumeStep::down: co_return succeeded(QStringLiteral("Volume -10%"));
    case VolumeStep::toggleMute: co_return succeeded(QStringLiteral("Toggled system mute"));
    }
    // A new VolumeStep needs its own case above: falling out of the switch gets here, which is
    // undefined behaviour in a release build.
    Q_UNREACHABLE();
}

QCoro::Task<ActionOutcome> ActionExecutor::_runMuteMic()
{
    const QString answer = co_await m_tools->media().toggleMicrophone();
    // The flag is set from the reported state instead of being flipped, so it catches up even if
    // the microphone was switched elsewhere. Any answer but exactly "muted", an empty one
    // included, counts as unmuted.
    m_env.micMuted = answer == QLatin1String("muted");
    co_return succeeded(QStringLiteral("Microphone ") + answer);
}

} // namespace orvane
