// Spotify, Discord and Zoom, driven from outside the applications.
#include "services/actions/action_executor.h"
#include "services/actions/outcome_text.h"

namespace orvane {

namespace {

// The call applications answer "success", or why not (possibly nothing).
ActionOutcome callAppOutcome(const QString &appName, const ProcessResult &r)
{
    // Trimmed because program output usually ends in a newline, which would defeat the comparison
    // below.
    const QString answer = r.stdOut.trimmed();
    if (r.exitCode == 0 && answer == QLatin1String("success"))
        return succeeded(appName + QStringLiteral(": executed action"));
    // A non-empty answer is shown to the user as the reason; with none, Zoom gives "Failed to
    // control Zoom".
    return failed(answer.isEmpty() ? QStringLiteral("Failed to control ") + appName : answer);
}

} // namespace

QCoro::Task<ActionOutcome> ActionExecutor::_runSpotify(const Json &config)
{
    const QString word = textOf(config, kSpotifyCommands.key, kSpotifyCommands.absentWord());
    const QString uri = textOf(config, "spotifyUri");
    const auto command = kSpotifyCommands.from(word);
    if (!command)
        co_return failed(QStringLiteral("Unknown Spotify command: ") + word);
    if (*command == SpotifyCommand::playUri && uri.isEmpty())
        co_return failed(QStringLiteral("Spotify URI is empty"));

    const ProcessResult r = co_await m_tools->media().spotify(*command, uri);
    co_return r.ok() ? succeeded(QStringLiteral("Spotify command executed"))
                     : failed(QStringLiteral("Spotify error: ") + r.stdErr.trimmed());
}

QCoro::Task<ActionOutcome> ActionExecutor::_runDiscord(const Json &config)
{
    const auto command = kDiscordCommands.from(textOf(config, kDiscordCommands.key, kDiscordCommands.absentWord()));
    if (!command)
        co_return failed(QStringLiteral("Unknown ") + kDiscordName + QStringLiteral(" command"));
    const ProcessResult r = co_await m_tools->input().discord(*command);
    co_return callAppOutcome(kDiscordName, r);
}

QCoro::Task<ActionOutcome> ActionExecutor::_runZoom(const Json &config)
{
    const auto command = kZoomCommands.from(textOf(config, kZoomCommands.key, kZoomCommands.absentWord()));
    if (!command)
        co_return failed(QStringLiteral("Unknown ") + kZoomName + QStringLiteral(" command"));
    const ProcessResult r = co_await m_tools->input().zoom(*command);
    co_return callAppOutcome(kZoomName, r);
}

} // namespace orvane
