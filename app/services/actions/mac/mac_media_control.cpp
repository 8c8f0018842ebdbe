/*
 * Controls players and sound by composing short AppleScript texts and running them through
 * osascript. A caller can ask runningPlayer for a player and pass that name to sendToPlayer, while
 * the Spotify commands address that application directly. No level or mute state is kept here: the
 * scripts read the current value and change it in the same run.
 */
#include "services/actions/mac/mac_media_control.h"

#include "services/actions/mac/mac_command_set.h"

namespace orvane {

namespace {

// Wraps one Spotify statement in a tell block. The uri is used by playUri alone and ignored for
// the other commands.
QString spotifyScript(SpotifyCommand command, const QString &uri)
{
    QString body;
    switch (command) {
    case SpotifyCommand::play: body = QStringLiteral("play"); break;
    case SpotifyCommand::pause: body = QStringLiteral("pause"); break;
    case SpotifyCommand::playPause: body = QStringLiteral("playpause"); break;
    case SpotifyCommand::next: body = QStringLiteral("next track"); break;
    case SpotifyCommand::previous: body = QStringLiteral("previous track"); break;
    // The step is relative to the level Spotify reports: 40 becomes 50.
    case SpotifyCommand::volumeUp: body = QStringLiteral("set sound volume to (sound volume + 10)"); break;
    case SpotifyCommand::volumeDown: body = QStringLiteral("set sound volume to (sound volume - 10)"); break;
    case SpotifyCommand::playUri: body = QStringLiteral("play track ") + appleScriptString(uri); break;
    }
    return QStringLiteral("tell application \"Spotify\"\n") + body + QStringLiteral("\nend tell");
}

} // namespace

MacMediaControl::MacMediaControl(DesktopPrograms programs) : m_programs(std::move(programs)) {}

QCoro::Task<std::optional<QString>> MacMediaControl::runningPlayer()
{
    // Music is asked first, so it wins when both are running.
    for (const QString &player : {QStringLiteral("Music"), QStringLiteral("Spotify")}) {
        const ProcessResult r = co_await osascript(m_programs,
                                                   QStringLiteral("application \"%1\" is running").arg(player));
        // osascript ends its output with a newline, so it is trimmed before the comparison. Output
        // other than "true" counts as not running, and the loop moves on.
        if (r.stdOut.trimmed() == QLatin1String("true"))
            co_return player;
    }
    co_return std::nullopt;
}

QCoro::Task<> MacMediaControl::sendToPlayer(QString player, MediaCommand command)
{
    // Anything other than next or previous becomes playpause, a toggle.
    const QString verb = command == MediaCommand::next ? QStringLiteral("next track")
        : command == MediaCommand::previous            ? QStringLiteral("previous track")
                                                       : QStringLiteral("playpause");
    // Player "Music" with next gives: tell application "Music" to next track.
    co_await osascript(m_programs, QStringLiteral("tell application \"%1\" to %2").arg(player, verb));
}

QCoro::Task<ProcessResult> MacMediaControl::spotify(SpotifyCommand command, QString uri)
{
    return osascript(m_programs, spotifyScript(command, uri));
}

QCoro::Task<> MacMediaControl::volume(VolumeStep step)
{
    // Up and down move the output level by 10 from where it stands, so 50 becomes 60 or 40. Muting
    // flips a separate flag and leaves the level alone.
    switch (step) {
    case VolumeStep::up:
        co_await osascript(m_programs,
                           QStringLiteral("set volume output volume ((output volume of (get volume settings)) + 10)"));
        break;
    case VolumeStep::down:
        co_await osascript(m_programs,
                           QStringLiteral("set volume output volume ((output volume of (get volume settings)) - 10)"));
        break;
    case VolumeStep::toggleMute:
        co_await osascript(m_programs,
                           QStringLiteral("set volume output muted not (output muted of (get volume settings))"));
        break;
    }
}

QCoro::Task<QString> MacMediaControl::toggleMicrophone()
{
    // Unmuting always restores level 75, not the level before muting.
    const QStringList script = {
        QStringLiteral("set cur to input volume of (get volume settings)"),
        QStringLiteral("if cur > 0 then"),
        QStringLiteral("  set volume input volume 0"),
        QStringLiteral("  return \"muted\""),
        QStringLiteral("else"),
        QStringLiteral("  set volume input volume 75"),
        QStringLiteral("  return \"unmuted\""),
        QStringLiteral("end if"),
    };
    // Reading the level and setting the new one happen in a single script, which also reports the
    // state it left.
    const ProcessResult r = co_await osascript(m_programs, script.join(QLatin1Char('\n')));
    // The caller gets "muted" or "unmuted", or an empty string when the script printed nothing.
    co_return r.stdOut.trimmed();
}

QCoro::Task<> MacMediaControl::beep() { co_await osascript(m_programs, QStringLiteral("beep")); }

} // namespace orvane
