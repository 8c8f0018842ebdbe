/*
 * Carries out desktop commands on macOS by starting system programs, with AppleScript for what has
 * no program of its own. Actions go through exec, or through execLong for a recording, while
 * probes go through query and parse the output. The script builders only produce text; osascript
 * runs it. Apart from the runner held by the base class, the processor count is the one value set
 * here, and it is used only for the CPU load.
 */
#include "services/actions/mac_command_set.h"

#include "services/actions/tool_output.h"

#include <QNetworkInterface>
#include <QThread>

namespace orvane {

namespace {

// Ends in "to " with a space, so a single statement can be appended directly.
const QString kSystemEvents = QStringLiteral("tell application \"System Events\" to ");

QString systemEventsKeyCode(int code) { return kSystemEvents + QStringLiteral("key code ") + QString::number(code); }

} // namespace

// A count of zero or less means asking Qt for the ideal thread count of this machine.
MacCommandSet::MacCommandSet(std::shared_ptr<ProcessRunner> runner, int processors)
    : CommandSet(std::move(runner)), m_processors(processors > 0 ? processors : QThread::idealThreadCount())
{
}

QCoro::Task<ProcessResult> MacCommandSet::osascript(QString script)
{
    // The script is the one argument after -e, so texts with several lines are passed whole.
    return exec(QStringLiteral("osascript"), {QStringLiteral("-e"), script});
}

// Applications are started by name alone; the second argument is ignored.
QCoro::Task<ProcessResult> MacCommandSet::openApp(QString appName, QString)
{
    // The name is the argument of -a, never read as an option itself.
    return exec(QStringLiteral("open"), {QStringLiteral("-a"), appName});
}

QCoro::Task<ProcessResult> MacCommandSet::open(QString target)
{
    // Applications, files and links take the same route: open picks the handler for the target.
    return exec(QStringLiteral("open"), {pathOperand(target)});
}

QCoro::Task<ProcessResult> MacCommandSet::runShortcut(QString name)
{
    // kEndOfOptions comes before the name, so that a shortcut whose name starts with a dash is not
    // read as an option.
    return exec(QStringLiteral("shortcuts"), {QStringLiteral("run"), kEndOfOptions, name});
}

QCoro::Task<ProcessResult> MacCommandSet::shell(QString command)
{
    // zsh interprets the text, so pipes, variables and wildcards work in it. A shell started with
    // -c is not interactive and does not read .zshrc.
    return exec(QStringLiteral("/bin/zsh"), {QStringLiteral("-c"), kEndOfOptions, command});
}

QCoro::Task<> MacCommandSet::paste(QString text)
{
    // Standard input carries the text as UTF-8, which avoids quoting it in a script. The copy has
    // to finish before the keystroke below, or the old clipboard content would be pasted.
    co_await exec(QStringLiteral("pbcopy"), {}, RunOptions::withInput(text.toUtf8()));
    co_await osascript(kSystemEvents + QStringLiteral("keystroke \"v\" using command down"));
}

QCoro::Task<std::optional<QString>> MacCommandSet::runningPlayer()
{
    // The order is the priority: with both players open, Music is returned.
    for (const QString &player : {QStringLiteral("Music"), QStringLiteral("Spotify")}) {
        const ProcessResult r = co_await osascript(QStringLiteral("application \"%1\" is running").arg(player));
        // The newline osascript adds is trimmed first. A script that fails prints no "true", so
        // that player is passed over.
        if (r.stdOut.trimmed() == QLatin1String("true"))
            co_return player;
    }
    co_return std::nullopt;
}

QCoro::Task<> MacCommandSet::sendToPlayer(QString player, MediaCommand command)
{
    // Two commands have verbs of their own; the rest share playpause, which toggles.
    const QString verb = command == MediaCommand::next       ? QStringLiteral("next track")
                         : command == MediaCommand::previous ? QStringLiteral("previous track")
                                                             : QStringLiteral("playpause");
    co_await osascript(QStringLiteral("tell application \"%1\" to %2").arg(player, verb));
}

QCoro::Task<> MacCommandSet::volume(VolumeStep step)
{
    // The level is read and set within one script, 10 points at a time: 30 becomes 40 or 20.
    // Toggling mute changes only the muted flag, so the level is still there afterwards.
    switch (step) {
    case VolumeStep::up:
        co_await osascript(
            QStringLiteral("set volume output volume ((output volume of (get volume settings)) + 10)"));
        break;
    case VolumeStep::down:
        co_await osascript(
            QStringLiteral("set volume output volume ((output volume of (get volume settings)) - 10)"));
        break;
    case VolumeStep::toggleMute:
        co_await osascript(QStringLiteral("set volume output muted not (output muted of (get volume settings))"));
        break;
    }
}

QCoro::Task<QString> MacCommandSet::toggleMicrophone()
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
    const ProcessResult r = co_await osascript(script.join(QLatin1Char('\n')));
    // Passes on the word the script returned, "muted" or "unmuted"; no output gives an empty
    // string.
    co_return r.stdOut.trimmed();
}

QCoro::Task<QString> MacCommandSet::launchCamera()
{
    co_await exec(QStringLiteral("open"), argList(QStringLiteral("-a"), QStringLiteral("Photo Booth")));
    // The name is returned whether or not open succeeded: it tells which application was asked
    // for, not that it started.
    co_return QStringLiteral("Photo Booth");
}

QCoro::Task<> MacCommandSet::brightness(BrightnessStep step)
{
    // Hardware key codes of the brightness keys.
    int code = 0;
    switch (step) {
    case BrightnessStep::screenUp: code = 144; break;
    case BrightnessStep::screenDown: code = 145; break;
    case BrightnessStep::keyboardUp: code = 97; break;
    case BrightnessStep::keyboardDown: code = 96; break;
    }
    // Screen down, for example, becomes: tell application "System Events" to key code 145.
    co_await osascript(systemEventsKeyCode(code));
}

QCoro::Task<> MacCommandSet::dictation()
{
    // Dictation starts on a double press of the Fn key (key code 63).
    const QStringList script = {
        QStringLiteral("tell application \"System Events\""), QStringLiteral("key code 63"),
        QStringLiteral("delay 0.1"), QStringLiteral("key code 63"), QStringLiteral("end tell"),
    };
    // One script holds both presses and the pause, so starting osascript twice cannot stretch the
    // gap between them.
    co_await osascript(script.join(QLatin1Char('\n')));
}

QCoro::Task<QString> MacCommandSet::desktopFolder()
{
    // Without HOME in the environment this is /Desktop.
    co_return qEnvironmentVariable("HOME") + QStringLiteral("/Desktop");
}

QCoro::Task<ProcessResult> MacCommandSet::screenshot(QString path)
{
    // The image is written to the path given; no flags are passed, so screencapture takes the
    // screen with its default settings.
    return exec(QStringLiteral("screencapture"), {pathOperand(path)});
}

QCoro::Task<LongRunStart> MacCommandSet::startRecording(QString path)
{
    // Video, with sound from the default input, showing clicks.
    return execLong(QStringLiteral("screencapture"),
                    {QStringLiteral("-v"), QStringLiteral("-g"), QStringLiteral("-k"), pathOperand(path)});
}

QCoro::Task<> MacCommandSet::beep() { co_await osascript(QStringLiteral("beep")); }

QCoro::Task<> MacCommandSet::openClock()
{
    co_await exec(QStringLiteral("open"), argList(QStringLiteral("-a"), QStringLiteral("Clock")));
}

QCoro::Task<ProcessResult> MacCommandSet::systemCommand(SystemCommand command)
{
    // Commands split by what can do them: System Events and Finder take scripts, while display
    // sleep and the screen saver are programs started directly. Each case returns the task it
    // starts.
    switch (command) {
    case SystemCommand::sleep:
        return osascript(kSystemEvents + QStringLiteral("sleep"));
    case SystemCommand::lock:
        return exec(QStringLiteral("pmset"), {QStringLiteral("displaysleepnow")});
    case SystemCommand::emptyTrash:
        return osascript(QStringLiteral("tell application \"Finder\" to empty trash"));
    case SystemCommand::screensaver:
        return exec(QStringLiteral("open"), {QStringLiteral("-a"), QStringLiteral("ScreenSaverEngine")});
    case SystemCommand::toggleDarkMode:
        // Inverts whatever mode is set at that moment, so nothing has to be remembered between
        // calls.
        return osascript(kSystemEvents +
                         QStringLiteral("tell appearance preferences to set dark mode to not dark mode"));
    case SystemCommand::logout:
        return osascript(kSystemEvents + QStringLiteral("log out"));
    case SystemCommand::restart:
        return osascript(kSystemEvents + QStringLiteral("restart"));
    case SystemCommand::shutdown:
        return osascript(kSystemEvents + QStringLiteral("shut down"));
    }
    // Not reached while the switch covers the enumeration. Add a case along with any new command,
    // since getting here is undefined behaviour.
    Q_UNREACHABLE();
}

// Joins three pieces: the System Events opening, the key and the modifiers. The key "tab" with
// option and control gives: tell application "System Events" to keystroke tab using {option down,
// control down}.
QString MacCommandSet::hotkeyScript(const Hotkey &key)
{
    // Keys with names need special treatment, as a quoted "tab" would be typed as three letters.
    // The list is built once, on the first call, and each row holds the accepted spellings and the
    // statement they stand for.
    static const QList<std::pair<QStringList, QString>> named = {
        {{QStringLiteral("space")}, QStringLiteral("keystroke space")},
        {{QStringLiteral("return"), QStringLiteral("enter")}, QStringLiteral("keystroke return")},
        {{QStringLiteral("tab")}, QStringLiteral("keystroke tab")},
        {{QStringLiteral("escape"), QStringLiteral("esc")}, QStringLiteral("key code 53")},
        {{QStringLiteral("up")}, QStringLiteral("key code 126")},
        {{QStringLiteral("down")}, QStringLiteral("key code 125")},
        {{QStringLiteral("left")}, QStringLiteral("key code 123")},
        {{QStringLiteral("right")}, QStringLiteral("key code 124")},
        {{QStringLiteral("backspace"), QStringLiteral("delete")}, QStringLiteral("key code 51")},
    };
    // Starts with the key as literal text, which stays in force if no row matches.
    QString keyPart = QStringLiteral("keystroke ") + appleScriptString(key.key);
    // The comparison is exact, so "Enter" does not match "enter". No spelling occurs in two rows,
    // so their order does not matter.
    for (const auto &[names, part] : named)
        if (names.contains(key.key))
            keyPart = part;

    // The modifiers keep this fixed order; AppleScript treats them as held down together.
    QStringList modifiers;
    if (key.command)
        modifiers << QStringLiteral("command down");
    if (key.shift)
        modifiers << QStringLiteral("shift down");
    if (key.option)
        modifiers << QStringLiteral("option down");
    if (key.control)
        modifiers << QStringLiteral("control down");
    // An unmodified key gets no clause at all, as there is nothing to put between the braces.
    const QString suffix =
        modifiers.isEmpty() ? QString() : QStringLiteral(" using {") + modifiers.join(QStringLiteral(", ")) + u'}';
    return kSystemEvents + keyPart + suffix;
}

QCoro::Task<ProcessResult> MacCommandSet::hotkey(Hotkey key) { return osascript(hotkeyScript(key)); }

// Produces a three-line tell block with one statement inside. For next: tell application
// "Spotify", next track, end tell.
QString MacCommandSet::spotifyScript(SpotifyCommand command, const QString &uri)
{
    QString body;
    switch (command) {
    case SpotifyCommand::play: body = QStringLiteral("play"); break;
    case SpotifyCommand::pause: body = QStringLiteral("pause"); break;
    case SpotifyCommand::playPause: body = QStringLiteral("playpause"); break;
    case SpotifyCommand::next: body = QStringLiteral("next track"); break;
    case SpotifyCommand::previous: body = QStringLiteral("previous track"); break;
    case SpotifyCommand::volumeUp: body = QStringLiteral("set sound volume to (sound volume + 10)"); break;
    case SpotifyCommand::volumeDown: body = QStringLiteral("set sound volume to (sound volume - 10)"); break;
    // The only command that reads the uri. It passes through appleScriptString because it becomes
    // part of the script's source.
    case SpotifyCommand::playUri: body = QStringLiteral("play track ") + appleScriptString(uri); break;
    }
    return QStringLiteral("tell application \"Spotify\"\n") + body + QStringLiteral("\nend tell");
}

QCoro::Task<ProcessResult> MacCommandSet::spotify(SpotifyCommand command, QString uri)
{
    return osascript(spotifyScript(command, uri));
}

// Writes a script that checks the application is running, brings it forward, presses the shortcut
// and answers in words.
QString MacCommandSet::callAppScript(CallApp app, const QString &command)
{
    // Command names map to complete keystroke statements. The two applications have separate
    // tables because the same name needs different keys: muteMic is Shift-Command-M in Discord and
    // Shift-Command-A in Zoom.
    static const QHash<QString, QString> discordKeys = {
        {QStringLiteral("muteMic"), QStringLiteral("keystroke \"m\" using {command down, shift down}")},
        {QStringLiteral("deafen"), QStringLiteral("keystroke \"d\" using {command down, shift down}")},
        {QStringLiteral("toggleOverlay"), QStringLiteral("keystroke \"`\" using {shift down}")},
    };
    static const QHash<QString, QString> zoomKeys = {
        {QStringLiteral("muteMic"), QStringLiteral("keystroke \"a\" using {command down, shift down}")},
        {QStringLiteral("toggleVideo"), QStringLiteral("keystroke \"v\" using {command down, shift down}")},
        {QStringLiteral("shareScreen"), QStringLiteral("keystroke \"s\" using {command down, shift down}")},
        {QStringLiteral("leaveMeeting"), QStringLiteral("keystroke \"w\" using {command down}")},
    };
    // Two-way choice: a value other than discord takes the Zoom process name and the Zoom table.
    const bool discord = app == CallApp::discord;
    const QString process = discord ? QStringLiteral("Discord") : QStringLiteral("zoom.us");
    // Lookup is by exact name, and a name absent from the chosen table gives an empty string.
    // leaveMeeting, for instance, exists only for Zoom.
    const QString keystroke = (discord ? discordKeys : zoomKeys).value(command);
    const QString spaces6(6, u' '), spaces8(8, u' '), spaces10(10, u' ');
    // The running check comes first because activate would otherwise launch the application. The
    // short delay lets it reach the front, where System Events delivers keystrokes. The
    // indentation means nothing to AppleScript.
    const QStringList lines = {
        spaces6 + QStringLiteral("if application \"%1\" is running then").arg(process),
        spaces8 + QStringLiteral("tell application \"%1\" to activate").arg(process),
        spaces8 + QStringLiteral("delay 0.1"),
        spaces8 + QStringLiteral("tell application \"System Events\" to tell process \"%1\"").arg(process),
        spaces10 + keystroke,
        spaces8 + QStringLiteral("end tell"),
        spaces8 + QStringLiteral("return \"success\""),
        spaces6 + QStringLiteral("else"),
        spaces8 + QStringLiteral("return \"%1 is not running\"").arg(callAppName(app)),
        spaces6 + QStringLiteral("end if"),
        QString(4, u' '),
    };
    return lines.join(u'\n');
}

QCoro::Task<ProcessResult> MacCommandSet::controlCallApp(CallApp app, QString command)
{
    // The answer is in the output: a script that finds the application closed still finishes
    // normally, with "is not running" as its text.
    return osascript(callAppScript(app, command));
}

QCoro::Task<std::optional<QString>> MacCommandSet::hardwareAddress()
{
    // sh is there for the pipe. A line such as "ether 00:11:22:33:44:55" yields its second field,
    // and the status seen below is that of awk, the last command.
    const ProcessResult r =
        co_await query(QStringLiteral("sh"), argList(QStringLiteral("-c"), QStringLiteral("ifconfig en0 | awk '/ether/{print $2}'")));
    if (!r.ok())
        co_return std::nullopt;
    co_return r.stdOut.trimmed();
}

QCoro::Task<QString> MacCommandSet::frontmostApp()
{
    const ProcessResult r = co_await query(
        QStringLiteral("osascript"),
        argList(QStringLiteral("-e"),
         QStringLiteral("tell application \"System Events\" to get name of first application process whose frontmost is true")));
    // An empty string stands for a failed query, unlike the probes that return nullopt.
    co_return r.ok() ? r.stdOut.trimmed() : QString();
}

QCoro::Task<std::optional<QString>> MacCommandSet::batteryText()
{
    const ProcessResult r = co_await query(QStringLiteral("pmset"), argList(QStringLiteral("-g"), QStringLiteral("batt")));
    // A failed pmset ends here as nullopt, so the parser sees only the output of a successful run.
    if (!r.ok())
        co_return std::nullopt;
    co_return batteryFromStatus(r.stdOut);
}

QCoro::Task<std::optional<QString>> MacCommandSet::cpuLoadText()
{
    // Sums the CPU column over all processes. The heading counts as 0 in awk, so rows of 30 and
    // 45.5 print 75.5.
    const ProcessResult r = co_await query(
        QStringLiteral("sh"), argList(QStringLiteral("-c"), QStringLiteral("ps -A -o %cpu | awk '{s+=$1} END {print s}'")));
    if (!r.ok())
        co_return std::nullopt;
    // The sum can pass 100 on a machine with several cores, so the processor count goes along with
    // it.
    co_return cpuLoadFromProcessSum(r.stdOut, m_processors);
}

QCoro::Task<std::optional<bool>> MacCommandSet::microphoneMuted()
{
    const ProcessResult r = co_await query(QStringLiteral("osascript"),
                                           argList(QStringLiteral("-e"), QStringLiteral("input volume of (get volume settings)")));
    if (!r.ok())
        co_return std::nullopt;
    // Zero is what toggleMicrophone sets to mute, so both agree on what muted means.
    co_return inputVolumeFrom(r.stdOut) == 0;
}

std::optional<QString> MacCommandSet::ipv4Address()
{
    // en0 is the Wi-Fi interface on a Mac.
    const QNetworkInterface wifi = QNetworkInterface::interfaceFromName(QStringLiteral("en0"));
    // Returns the first IPv4 address and skips IPv6 entries. If en0 is absent the list is empty
    // and the result is nullopt.
    for (const QNetworkAddressEntry &entry : wifi.addressEntries())
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return entry.ip().toString();
    return std::nullopt;
}

} // namespace orvane
