/*
 * Translates the command words of a tile's configuration into enum values and quotes text for
 * AppleScript. Media words always yield a command, while the system, Spotify, Discord and Zoom
 * words go through lookUp and yield nothing when unknown, leaving the caller to report it.
 */
#include "services/actions/action_steps.h"

namespace orvane {

namespace {

// Command words are matched exactly, case included.
template<typename Command>
std::optional<Command> lookUp(const QList<std::pair<QString, Command>> &words, const QString &word)
{
    // A linear scan that returns the first match; the tables hold at most eight words.
    for (const auto &[text, command] : words)
        if (text == word)
            return command;
    return std::nullopt;
}

} // namespace

// Having a fallback, this returns a plain value rather than an optional: "playpause", an empty
// word and "Next" with a capital all give playPause.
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
    // The table is static, so it is built once, on the first call, and shared by later ones. A new
    // enumerator needs a row here before any configuration can name it.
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
    return lookUp(words, word);
}

std::optional<SpotifyCommand> spotifyCommandFrom(const QString &word)
{
    // "playpause" is all lower case while "volumeUp" and "playUri" are not; since matching is
    // exact, "playPause" finds nothing.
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
    return lookUp(words, word);
}

std::optional<DiscordCommand> discordCommandFrom(const QString &word)
{
    // "muteMic" is also a Zoom word; separate tables keep each application's meaning apart.
    static const QList<std::pair<QString, DiscordCommand>> words = {
        {QStringLiteral("muteMic"), DiscordCommand::muteMic},
        {QStringLiteral("deafen"), DiscordCommand::deafen},
        {QStringLiteral("toggleOverlay"), DiscordCommand::toggleOverlay},
    };
    return lookUp(words, word);
}

std::optional<ZoomCommand> zoomCommandFrom(const QString &word)
{
    // The words are spelled like the enumerators, but nothing ties them together: renaming an
    // enumerator must not change the word that configurations hold.
    static const QList<std::pair<QString, ZoomCommand>> words = {
        {QStringLiteral("muteMic"), ZoomCommand::muteMic},
        {QStringLiteral("toggleVideo"), ZoomCommand::toggleVideo},
        {QStringLiteral("shareScreen"), ZoomCommand::shareScreen},
        {QStringLiteral("leaveMeeting"), ZoomCommand::leaveMeeting},
    };
    return lookUp(words, word);
}

QString appleScriptString(const QString &text)
{
    QString escaped = text;
    // Backslashes must be doubled before quotes are escaped. In the other order, the backslash
    // added before a quote would itself be doubled and the quote would end the literal early. The
    // text a"b\c becomes "a\"b\\c", outer quotes included.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace orvane
