#include "services/actions/action_steps.h"

namespace orvane {

MediaCommand mediaCommandFrom(const QString &word)
{
    if (word == QLatin1String("next"))
        return MediaCommand::next;
    if (word == QLatin1String("previous"))
        return MediaCommand::previous;
    return MediaCommand::playPause;
}

std::optional<SystemCommand> systemCommandFrom(const QString &word)
{
    static const QList<std::pair<QString, SystemCommand>> words = {
        {QStringLiteral("sleep"), SystemCommand::sleep},
        {QStringLiteral("lock"), SystemCommand::lock},
        {QStringLiteral("emptyTrash"), SystemCommand::emptyTrash},
        {QStringLiteral("screensaver"), SystemCommand::screensaver},
        {QStringLiteral("toggleDarkMode"), SystemCommand::toggleDarkMode},
        {QStringLiteral("logout"), SystemCommand::logout},
        {QStringLiteral("restart"), SystemCommand::restart},
        {QStringLiteral("shutdown"), SystemCommand::shutdown},
    };
    for (const auto &[text, command] : words)
        if (text == word)
            return command;
    return std::nullopt;
}

std::optional<SpotifyCommand> spotifyCommandFrom(const QString &word)
{
    static const QList<std::pair<QString, SpotifyCommand>> words = {
        {QStringLiteral("play"), SpotifyCommand::play},
        {QStringLiteral("pause"), SpotifyCommand::pause},
        {QStringLiteral("playpause"), SpotifyCommand::playPause},
        {QStringLiteral("next"), SpotifyCommand::next},
        {QStringLiteral("previous"), SpotifyCommand::previous},
        {QStringLiteral("volumeUp"), SpotifyCommand::volumeUp},
        {QStringLiteral("volumeDown"), SpotifyCommand::volumeDown},
        {QStringLiteral("playUri"), SpotifyCommand::playUri},
    };
    for (const auto &[text, command] : words)
        if (text == word)
            return command;
    return std::nullopt;
}

QString callAppName(CallApp app)
{
    return app == CallApp::discord ? QStringLiteral("Discord") : QStringLiteral("Zoom");
}

const QStringList &callAppCommands(CallApp app)
{
    static const QStringList discord = {QStringLiteral("muteMic"), QStringLiteral("deafen"),
                                        QStringLiteral("toggleOverlay")};
    static const QStringList zoom = {QStringLiteral("muteMic"), QStringLiteral("toggleVideo"),
                                     QStringLiteral("shareScreen"), QStringLiteral("leaveMeeting")};
    return app == CallApp::discord ? discord : zoom;
}

QString appleScriptString(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace orvane
