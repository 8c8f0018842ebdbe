#include "services/actions/linux/linux_media_control.h"

#include "services/actions/linux/linux_command_set.h"
#include "services/actions/step_failure.h"

namespace orvane {

LinuxMediaControl::LinuxMediaControl(DesktopPrograms programs) : m_programs(std::move(programs)) {}

QCoro::Task<ProcessResult> LinuxMediaControl::pactl(QStringList args)
{
    return m_programs.exec(QStringLiteral("pactl"), std::move(args));
}

QCoro::Task<> LinuxMediaControl::pactlChange(QStringList args)
{
    const ProcessResult r = co_await pactl(std::move(args));
    if (r.ok())
        co_return;
    const QString reason = r.stdErr.trimmed();
    throw StepFailure(QStringLiteral("Failed: ")
                      + (reason.isEmpty() ? QStringLiteral("pactl exited with %1").arg(r.exitCode) : reason));
}

QCoro::Task<ProcessResult> LinuxMediaControl::playerctl(QStringList args)
{
    return m_programs.exec(QStringLiteral("playerctl"), std::move(args));
}

QCoro::Task<std::optional<QString>> LinuxMediaControl::runningPlayer()
{
    const ProcessResult r = co_await playerctl(argList(QStringLiteral("-l")));
    // playerctl prints one name per line and the first is taken: "vlc" and "spotify" on two lines
    // give "vlc". Empty output gives an empty text, which the next check turns into nullopt.
    const QString first = r.stdOut.section(u'\n', 0, 0).trimmed();
    if (!r.ok() || first.isEmpty())
        co_return std::nullopt;
    co_return first;
}

QCoro::Task<> LinuxMediaControl::sendToPlayer(QString player, MediaCommand command)
{
    // Anything other than next or previous falls through to play-pause, so a new MediaCommand
    // needs its own branch here.
    const QString verb = command == MediaCommand::next ? QStringLiteral("next")
        : command == MediaCommand::previous            ? QStringLiteral("previous")
                                                       : QStringLiteral("play-pause");
    // The name is what `playerctl -l` listed; attached to its option it is never one itself.
    co_await playerctl(argList(QStringLiteral("--player=") + player, verb));
}

QCoro::Task<ProcessResult> LinuxMediaControl::spotify(SpotifyCommand command, QString uri)
{
    // The player option has to precede the command word. The switch then adds the verb and, for
    // some commands, its argument.
    QStringList args = {QStringLiteral("-p"), QStringLiteral("spotify")};
    switch (command) {
    case SpotifyCommand::play: args << QStringLiteral("play"); break;
    case SpotifyCommand::pause: args << QStringLiteral("pause"); break;
    case SpotifyCommand::playPause: args << QStringLiteral("play-pause"); break;
    case SpotifyCommand::next: args << QStringLiteral("next"); break;
    case SpotifyCommand::previous: args << QStringLiteral("previous"); break;
    // playerctl counts volume from 0.0 to 1.0, and the trailing sign makes the value relative: 0.5
    // goes to 0.6.
    case SpotifyCommand::volumeUp: args << QStringLiteral("volume") << QStringLiteral("0.1+"); break;
    case SpotifyCommand::volumeDown: args << QStringLiteral("volume") << QStringLiteral("0.1-"); break;
    // This is the only command that uses uri. The end-of-options mark keeps it an operand whatever
    // it starts with.
    case SpotifyCommand::playUri: args << QStringLiteral("open") << kEndOfOptions << uri; break;
    }
    return playerctl(args);
}

QCoro::Task<> LinuxMediaControl::volume(VolumeStep step)
{
    switch (step) {
    case VolumeStep::up:
        co_await pactlChange(argList(QStringLiteral("set-sink-volume"), kDefaultSink, QStringLiteral("+10%")));
        break;
    case VolumeStep::down:
        co_await pactlChange(argList(QStringLiteral("set-sink-volume"), kDefaultSink, QStringLiteral("-10%")));
        break;
    case VolumeStep::toggleMute:
        co_await pactlChange(argList(QStringLiteral("set-sink-mute"), kDefaultSink, QStringLiteral("toggle")));
        break;
    }
}

QCoro::Task<QString> LinuxMediaControl::toggleMicrophone()
{
    co_await pactlChange(argList(QStringLiteral("set-source-mute"), kDefaultSource, QStringLiteral("toggle")));
    const ProcessResult r = co_await pactl(argList(QStringLiteral("get-source-mute"), kDefaultSource));
    co_return r.stdOut.contains(QLatin1String("yes")) ? QStringLiteral("muted") : QStringLiteral("unmuted");
}

// Goes to the runner directly, unlike the pactl and playerctl wrappers, and drops the result.
QCoro::Task<> LinuxMediaControl::beep()
{
    // Only a courtesy sound: a missing player or a failure is not worth an error.
    co_await m_programs.runner().run(QStringLiteral("canberra-gtk-play"), argList(QStringLiteral("--id=bell")));
}

} // namespace orvane
