#pragma once
// The vocabulary shared by the executor and the command sets: the operating-system
// steps a tile can ask for, and the command words that name them in a tile's
// configuration.
#include <QString>
#include <optional>

namespace orvane {

enum class MediaCommand { next, previous, playPause };
// "next", "previous"; anything else plays or pauses.
MediaCommand mediaCommandFrom(const QString &word);

enum class VolumeStep { up, down, toggleMute };
enum class BrightnessStep { screenUp, screenDown, keyboardUp, keyboardDown };

enum class SystemCommand { sleep, lock, emptyTrash, screensaver, toggleDarkMode, logout, restart, shutdown };
std::optional<SystemCommand> systemCommandFrom(const QString &word);

enum class SpotifyCommand { play, pause, playPause, next, previous, volumeUp, volumeDown, playUri };
std::optional<SpotifyCommand> spotifyCommandFrom(const QString &word);

// Call applications driven by key combinations sent to their window; their names
// as users see them in answers such as "Discord is not running".
inline const QString kDiscordName = QStringLiteral("Discord");
inline const QString kZoomName = QStringLiteral("Zoom");

enum class DiscordCommand { muteMic, deafen, toggleOverlay };
std::optional<DiscordCommand> discordCommandFrom(const QString &word);

enum class ZoomCommand { muteMic, toggleVideo, shareScreen, leaveMeeting };
std::optional<ZoomCommand> zoomCommandFrom(const QString &word);

struct Hotkey {
    QString key; // lower-case, trimmed, not empty
    bool command = false;
    bool shift = false;
    bool option = false;
    bool control = false;
};

// An AppleScript string literal: the text between double quotes, with each
// backslash and double quote escaped.
QString appleScriptString(const QString &text);

} // namespace orvane
