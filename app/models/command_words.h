#pragma once
// The choice fields of a tile's configuration (which media key, which OBS request,
// …): the key each is stored under and the word that names each of its commands.
// The inspector offers a field's words in the order of its table, with texts of its
// own; the executor reads them back; the catalogue's tiles start from one. `absent`
// is what the executor does with a configuration that lacks the key.
#include <QLatin1String>
#include <QString>
#include <optional>
#include <span>

namespace orvane {

template<typename Command>
struct CommandWord {
    Command command;
    const char *word;
};

template<typename Command>
struct CommandWords {
    const char *key;
    std::span<const CommandWord<Command>> table;
    Command absent;

    // Matched exactly, case included; none for a word off the table.
    std::optional<Command> from(const QString &word) const
    {
        for (const CommandWord<Command> &entry : table)
            if (word == QLatin1String(entry.word))
                return entry.command;
        return std::nullopt;
    }
    // Each command has its row; one without would read as "".
    const char *word(Command command) const
    {
        for (const CommandWord<Command> &entry : table)
            if (entry.command == command)
                return entry.word;
        return "";
    }
    QString absentWord() const { return QString::fromLatin1(word(absent)); }
};

enum class MediaCommand { next, previous, playPause };
inline constexpr CommandWord<MediaCommand> kMediaCommandTable[] = {
    {MediaCommand::playPause, "playpause"},
    {MediaCommand::next, "next"},
    {MediaCommand::previous, "previous"},
};
// A word off the table plays or pauses too.
inline constexpr CommandWords<MediaCommand> kMediaCommands{"mediaCommand", kMediaCommandTable, MediaCommand::playPause};

enum class SystemCommand { sleep, lock, emptyTrash, screensaver, toggleDarkMode, logout, restart, shutdown };
inline constexpr CommandWord<SystemCommand> kSystemCommandTable[] = {
    {SystemCommand::sleep, "sleep"},
    {SystemCommand::lock, "lock"},
    {SystemCommand::screensaver, "screensaver"},
    {SystemCommand::toggleDarkMode, "toggleDarkMode"},
    {SystemCommand::emptyTrash, "emptyTrash"},
    {SystemCommand::logout, "logout"},
    {SystemCommand::restart, "restart"},
    {SystemCommand::shutdown, "shutdown"},
};
inline constexpr CommandWords<SystemCommand> kSystemCommands{"systemCommand", kSystemCommandTable,
                                                             SystemCommand::sleep};

enum class ObsCommand { toggleRecord, toggleStream, toggleVirtualCam, switchScene, toggleMuteAudio };
inline constexpr CommandWord<ObsCommand> kObsCommandTable[] = {
    {ObsCommand::toggleRecord, "toggleRecord"},         {ObsCommand::toggleStream, "toggleStream"},
    {ObsCommand::toggleVirtualCam, "toggleVirtualCam"}, {ObsCommand::switchScene, "switchScene"},
    {ObsCommand::toggleMuteAudio, "toggleMuteAudio"},
};
inline constexpr CommandWords<ObsCommand> kObsCommands{"obsCommand", kObsCommandTable, ObsCommand::toggleRecord};

enum class SpotifyCommand { play, pause, playPause, next, previous, volumeUp, volumeDown, playUri };
inline constexpr CommandWord<SpotifyCommand> kSpotifyCommandTable[] = {
    {SpotifyCommand::playPause, "playpause"},   {SpotifyCommand::play, "play"},
    {SpotifyCommand::pause, "pause"},           {SpotifyCommand::next, "next"},
    {SpotifyCommand::previous, "previous"},     {SpotifyCommand::volumeUp, "volumeUp"},
    {SpotifyCommand::volumeDown, "volumeDown"}, {SpotifyCommand::playUri, "playUri"},
};
inline constexpr CommandWords<SpotifyCommand> kSpotifyCommands{"spotifyCommand", kSpotifyCommandTable,
                                                               SpotifyCommand::playPause};

enum class ZoomCommand { muteMic, toggleVideo, shareScreen, leaveMeeting };
inline constexpr CommandWord<ZoomCommand> kZoomCommandTable[] = {
    {ZoomCommand::muteMic, "muteMic"},
    {ZoomCommand::toggleVideo, "toggleVideo"},
    {ZoomCommand::shareScreen, "shareScreen"},
    {ZoomCommand::leaveMeeting, "leaveMeeting"},
};
inline constexpr CommandWords<ZoomCommand> kZoomCommands{"zoomCommand", kZoomCommandTable, ZoomCommand::muteMic};

enum class DiscordCommand { muteMic, deafen, toggleOverlay };
inline constexpr CommandWord<DiscordCommand> kDiscordCommandTable[] = {
    {DiscordCommand::muteMic, "muteMic"},
    {DiscordCommand::deafen, "deafen"},
    {DiscordCommand::toggleOverlay, "toggleOverlay"},
};
inline constexpr CommandWords<DiscordCommand> kDiscordCommands{"discordCommand", kDiscordCommandTable,
                                                               DiscordCommand::muteMic};

enum class SmartHomeProvider { homeAssistant, ifttt, webhook };
inline constexpr CommandWord<SmartHomeProvider> kSmartHomeProviderTable[] = {
    {SmartHomeProvider::homeAssistant, "homeAssistant"},
    {SmartHomeProvider::ifttt, "ifttt"},
    {SmartHomeProvider::webhook, "webhook"},
};
// A word off the table posts to a plain web hook too.
inline constexpr CommandWords<SmartHomeProvider> kSmartHomeProviders{"smartHomeProvider", kSmartHomeProviderTable,
                                                                     SmartHomeProvider::homeAssistant};

// A web hook sends whatever HTTP method it names, upper-cased; this one without.
inline constexpr const char *kDefaultWebhookMethod = "POST";

} // namespace orvane
