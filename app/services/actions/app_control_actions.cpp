// Spotify, Discord and Zoom, driven from outside the applications.
#include "services/actions/action_executor.h"

namespace orvane {

QCoro::Task<ActionOutcome> ActionExecutor::_runSpotify(const Json &config)
{
    const QString word = textOf(config, "spotifyCommand", QStringLiteral("playpause"));
    const QString uri = textOf(config, "spotifyUri");
    const auto command = spotifyCommandFrom(word);
    if (!command)
        co_return failed(QStringLiteral("Unknown Spotify command: ") + word);
    if (*command == SpotifyCommand::playUri && uri.isEmpty())
        co_return failed(QStringLiteral("Spotify URI is empty"));

    const ProcessResult r = co_await m_tools->spotify(*command, uri);
    co_return r.ok() ? succeeded(QStringLiteral("Spotify command executed"))
                     : failed(QStringLiteral("Spotify error: ") + r.stdErr.trimmed());
}

QCoro::Task<ActionOutcome> ActionExecutor::_runDiscord(const Json &config)
{
    return _runCallApp(CallApp::discord, textOf(config, "discordCommand", QStringLiteral("muteMic")));
}

QCoro::Task<ActionOutcome> ActionExecutor::_runZoom(const Json &config)
{
    return _runCallApp(CallApp::zoom, textOf(config, "zoomCommand", QStringLiteral("muteMic")));
}

QCoro::Task<ActionOutcome> ActionExecutor::_runCallApp(CallApp app, QString command)
{
    const QString name = callAppName(app);
    if (!callAppCommands(app).contains(command))
        co_return failed(QStringLiteral("Unknown ") + name + QStringLiteral(" command"));

    const ProcessResult r = co_await m_tools->controlCallApp(app, command);
    const QString answer = r.stdOut.trimmed();
    if (r.exitCode == 0 && answer == QLatin1String("success"))
        co_return succeeded(name + QStringLiteral(": executed action"));
    co_return failed(answer.isEmpty() ? QStringLiteral("Failed to control ") + name : answer);
}

} // namespace orvane
