/*
 * Carries out desktop actions on Linux by building argument lists for command-line programs, and
 * answers questions about the desktop from program output or the kernel's files. Actions that need
 * an X server check for one first and throw StepFailure on a Wayland-only session. Some refusals
 * are thrown, while others come back as a ProcessResult that looks like a failed run, so callers
 * must handle both. The processor load is the one reading that depends on an earlier call, through
 * the counters kept in m_lastCpu.
 */
#include "services/actions/linux_command_set.h"

#include "catalog/installed_apps.h"
#include "services/actions/step_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QNetworkInterface>
#include <QRegularExpression>

namespace orvane {

namespace {

// The sound server resolves these names at the time of the call, so a step follows the user's
// current default device without looking it up first.
const QString kDefaultSink = QStringLiteral("@DEFAULT_SINK@");
const QString kDefaultSource = QStringLiteral("@DEFAULT_SOURCE@");

// Steps that talk to an X server cannot work on a Wayland-only session.
void requireX11()
{
    // A Wayland session that also runs an X server for older programs sets both variables and
    // passes. With neither set the check passes too, and the program itself then reports that it
    // has no display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        throw StepFailure(QStringLiteral("Not supported on Wayland yet"));
}

// A result that reads as a failed step without any program having run.
ProcessResult notDone(const QString &reason)
{
    // Marked as started, so the result differs from that of a program that could not be launched.
    // The exit code of 1 carries the failure.
    ProcessResult r;
    r.started = true;
    r.exitCode = 1;
    r.stdErr = reason;
    return r;
}

// X keysym names of the punctuation keys.
QString keysymName(const QString &key)
{
    // xdotool separates the keys of a combination with "+", so a plus key has to be spelled
    // "plus": control and "+" become "ctrl+plus".
    static const QHash<QString, QString> punctuation = {
        {QStringLiteral(","), QStringLiteral("comma")},        {QStringLiteral("."), QStringLiteral("period")},
        {QStringLiteral("/"), QStringLiteral("slash")},        {QStringLiteral(";"), QStringLiteral("semicolon")},
        {QStringLiteral("'"), QStringLiteral("apostrophe")},   {QStringLiteral("["), QStringLiteral("bracketleft")},
        {QStringLiteral("]"), QStringLiteral("bracketright")}, {QStringLiteral("\\"), QStringLiteral("backslash")},
        {QStringLiteral("-"), QStringLiteral("minus")},        {QStringLiteral("="), QStringLiteral("equal")},
        {QStringLiteral("`"), QStringLiteral("grave")},        {QStringLiteral("!"), QStringLiteral("exclam")},
        {QStringLiteral("@"), QStringLiteral("at")},           {QStringLiteral("#"), QStringLiteral("numbersign")},
        {QStringLiteral("$"), QStringLiteral("dollar")},       {QStringLiteral("%"), QStringLiteral("percent")},
        {QStringLiteral("^"), QStringLiteral("asciicircum")},  {QStringLiteral("&"), QStringLiteral("ampersand")},
        {QStringLiteral("*"), QStringLiteral("asterisk")},     {QStringLiteral("("), QStringLiteral("parenleft")},
        {QStringLiteral(")"), QStringLiteral("parenright")},   {QStringLiteral("_"), QStringLiteral("underscore")},
        {QStringLiteral("+"), QStringLiteral("plus")},         {QStringLiteral("{"), QStringLiteral("braceleft")},
        {QStringLiteral("}"), QStringLiteral("braceright")},   {QStringLiteral("|"), QStringLiteral("bar")},
        {QStringLiteral(":"), QStringLiteral("colon")},        {QStringLiteral("\""), QStringLiteral("quotedbl")},
        {QStringLiteral("<"), QStringLiteral("less")},         {QStringLiteral(">"), QStringLiteral("greater")},
        {QStringLiteral("?"), QStringLiteral("question")},     {QStringLiteral("~"), QStringLiteral("asciitilde")},
    };
    // Lookups are case-sensitive and the keys here are lower case. Both "delete" and "backspace"
    // give BackSpace, which erases the character before the cursor, not the one after it.
    static const QHash<QString, QString> named = {
        {QStringLiteral("space"), QStringLiteral("space")},      {QStringLiteral("return"), QStringLiteral("Return")},
        {QStringLiteral("enter"), QStringLiteral("Return")},     {QStringLiteral("tab"), QStringLiteral("Tab")},
        {QStringLiteral("escape"), QStringLiteral("Escape")},    {QStringLiteral("esc"), QStringLiteral("Escape")},
        {QStringLiteral("up"), QStringLiteral("Up")},            {QStringLiteral("down"), QStringLiteral("Down")},
        {QStringLiteral("left"), QStringLiteral("Left")},        {QStringLiteral("right"), QStringLiteral("Right")},
        {QStringLiteral("backspace"), QStringLiteral("BackSpace")}, {QStringLiteral("delete"), QStringLiteral("BackSpace")},
    };
    if (auto it = named.constFind(key); it != named.constEnd())
        return *it;
    if (auto it = punctuation.constFind(key); it != punctuation.constEnd())
        return *it;
    // Function keys are upper case in X ("F5"); other names pass through as typed.
    static const QRegularExpression functionKey(QStringLiteral("^f([1-9]|1[0-9]|2[0-4])$"));
    // The pattern covers f1 to f24, so "f12" becomes "F12", while "f25" and a plain "f" fall
    // through unchanged.
    if (functionKey.match(key).hasMatch())
        return key.toUpper();
    return key;
}

} // namespace

// An empty findApp is replaced by a search of the installed desktop entries; a caller that passes
// its own finder keeps that search from running.
LinuxCommandSet::LinuxCommandSet(std::shared_ptr<ProcessRunner> runner, LinuxSystemFiles files, AppFinder findApp)
    : CommandSet(std::move(runner)), m_files(std::move(files)), m_findApp(std::move(findApp))
{
    if (!m_findApp)
        m_findApp = [](const QString &name) -> std::optional<QString> {
            // The scan is called again for each lookup. The whole label must match apart from
            // case: "firefox" finds "Firefox" but not "Firefox Web Browser". If two entries share
            // a label, the first one scanned wins.
            for (const ActionDef &app : scanDesktopEntries(desktopEntryFolders()))
                if (app.label.compare(name, Qt::CaseInsensitive) == 0)
                    return textOf(app.config, "appPath");
            return std::nullopt;
        };
}

// Maps a program to the package that provides it, using Debian's package names. The two often
// differ, as with pactl from pulseaudio-utils.
QString LinuxCommandSet::packageOf(const QString &program) const
{
    static const QHash<QString, QString> packages = {
        {QStringLiteral("xdotool"), QStringLiteral("xdotool")},
        {QStringLiteral("xclip"), QStringLiteral("xclip")},
        {QStringLiteral("playerctl"), QStringLiteral("playerctl")},
        {QStringLiteral("pactl"), QStringLiteral("pulseaudio-utils")},
        {QStringLiteral("brightnessctl"), QStringLiteral("brightnessctl")},
        {QStringLiteral("scrot"), QStringLiteral("scrot")},
        {QStringLiteral("ffmpeg"), QStringLiteral("ffmpeg")},
        {QStringLiteral("gio"), QStringLiteral("libglib2.0-bin")},
        {QStringLiteral("gsettings"), QStringLiteral("libglib2.0-bin")},
        {QStringLiteral("xdg-open"), QStringLiteral("xdg-utils")},
        {QStringLiteral("xdg-screensaver"), QStringLiteral("xdg-utils")},
        {QStringLiteral("xdg-user-dir"), QStringLiteral("xdg-user-dirs")},
        {QStringLiteral("systemctl"), QStringLiteral("systemd")},
        {QStringLiteral("loginctl"), QStringLiteral("systemd")},
    };
    // A program that is not in the table, such as gnome-clocks, gives an empty string.
    return packages.value(program);
}

// This is a plain function that passes on the task from exec, not a coroutine, so the display
// check throws during the call itself, before there is a task to await.
QCoro::Task<ProcessResult> LinuxCommandSet::xdotool(QStringList args)
{
    requireX11();
    return exec(QStringLiteral("xdotool"), std::move(args));
}

QCoro::Task<ProcessResult> LinuxCommandSet::pactl(QStringList args) { return exec(QStringLiteral("pactl"), std::move(args)); }

QCoro::Task<ProcessResult> LinuxCommandSet::playerctl(QStringList args)
{
    return exec(QStringLiteral("playerctl"), std::move(args));
}

// Tries three ways in order: the given .desktop file, an entry found by name, then a program of
// that name. A path that does not end in ".desktop" is ignored and the name decides.
QCoro::Task<ProcessResult> LinuxCommandSet::openApp(QString appName, QString appPath)
{
    // gio launch reads "--" as a file name: paths go in their "./" form instead.
    const QString gio = QStringLiteral("gio");
    if (appPath.endsWith(QLatin1String(".desktop")))
        co_return co_await exec(gio, argList(QStringLiteral("launch"), pathOperand(appPath)));
    if (const auto entry = m_findApp(appName))
        co_return co_await exec(gio, argList(QStringLiteral("launch"), pathOperand(*entry)));
    // This covers programs that have no desktop entry. The check for an empty name belongs to this
    // fallback only; the finder above is asked even then.
    if (!appName.isEmpty() && runner().has(appName))
        co_return co_await exec(appName, {}, RunOptions::detachedStart());
    co_return notDone(QStringLiteral("No application named ") + appName);
}

QCoro::Task<ProcessResult> LinuxCommandSet::open(QString target)
{
    // xdg-open refuses "--" and anything else that starts with "-"; no link does.
    return exec(QStringLiteral("xdg-open"), {pathOperand(target)});
}

QString LinuxCommandSet::shortcutsFolder()
{
    // An empty variable counts as unset. With HOME=/home/u and no XDG_CONFIG_HOME the result is
    // /home/u/.config/orvane/shortcuts.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = qEnvironmentVariable("HOME") + QStringLiteral("/.config");
    return config + QStringLiteral("/orvane/shortcuts");
}

QCoro::Task<ProcessResult> LinuxCommandSet::runShortcut(QString name)
{
    // The name must stay a file inside the shortcuts folder.
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String(".."))
        co_return notDone(QStringLiteral("Not a shortcut name"));
    const QString path = shortcutsFolder() + u'/' + name;
    const QFileInfo script(path);
    // QFileInfo follows symbolic links, so a link to an executable script counts as a shortcut. A
    // script without the execute permission gets the same answer as a missing one.
    if (!script.isFile() || !script.isExecutable())
        co_return notDone(QStringLiteral("No such shortcut"));
    co_return co_await exec(path, {});
}

QCoro::Task<ProcessResult> LinuxCommandSet::shell(QString command)
{
    // The whole command is a single argument, so sh does the splitting, quoting and expansion.
    // kEndOfOptions keeps a command that begins with "-" from being read as an option of sh.
    return exec(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), kEndOfOptions, command});
}

// Puts the text on the clipboard and then presses ctrl+v in the active window. The user's earlier
// clipboard content is replaced and not restored.
QCoro::Task<> LinuxCommandSet::paste(QString text)
{
    // Checked before xclip runs, although xdotool checks again, so that a refused paste leaves the
    // clipboard untouched.
    requireX11();
    // This must finish before the key press, or the window would paste the old content. The text
    // goes in on standard input, so its length and any leading "-" do not matter.
    co_await exec(QStringLiteral("xclip"), argList(QStringLiteral("-selection"), QStringLiteral("clipboard")),
                  RunOptions::withInput(text.toUtf8()));
    // If the user still holds a modifier such as shift, the window would see ctrl+shift+v;
    // --clearmodifiers lifts held modifiers for the duration of the press.
    co_await xdotool(argList(QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+v")));
}

QCoro::Task<std::optional<QString>> LinuxCommandSet::runningPlayer()
{
    const ProcessResult r = co_await playerctl(argList(QStringLiteral("-l")));
    // playerctl lists one player per line, so "spotify\nvlc\n" gives "spotify". Being listed means
    // the player is running, not that it is playing. No output gives an empty string and so no
    // player.
    const QString first = r.stdOut.section(u'\n', 0, 0).trimmed();
    if (!r.ok() || first.isEmpty())
        co_return std::nullopt;
    co_return first;
}

QCoro::Task<> LinuxCommandSet::sendToPlayer(QString player, MediaCommand command)
{
    // Whatever is neither next nor previous becomes play-pause, so a new MediaCommand would toggle
    // playback until it gets a branch here.
    const QString verb = command == MediaCommand::next       ? QStringLiteral("next")
                         : command == MediaCommand::previous ? QStringLiteral("previous")
                                                             : QStringLiteral("play-pause");
    // The name is what `playerctl -l` listed; attached to its option it is never one itself.
    co_await playerctl(argList(QStringLiteral("--player=") + player, verb));
}

QCoro::Task<> LinuxCommandSet::volume(VolumeStep step)
{
    // The steps are relative to the current level, so nothing has to be read first.
    switch (step) {
    case VolumeStep::up:
        co_await pactl(argList(QStringLiteral("set-sink-volume"), kDefaultSink, QStringLiteral("+10%")));
        break;
    case VolumeStep::down:
        co_await pactl(argList(QStringLiteral("set-sink-volume"), kDefaultSink, QStringLiteral("-10%")));
        break;
    case VolumeStep::toggleMute:
        co_await pactl(argList(QStringLiteral("set-sink-mute"), kDefaultSink, QStringLiteral("toggle")));
        break;
    }
}

QCoro::Task<QString> LinuxCommandSet::toggleMicrophone()
{
    co_await pactl(argList(QStringLiteral("set-source-mute"), kDefaultSource, QStringLiteral("toggle")));
    // The toggle does not report the state it leads to, so a second call asks for it. It has to
    // come after the toggle has finished, or it could report the old state.
    const ProcessResult r = co_await pactl(argList(QStringLiteral("get-source-mute"), kDefaultSource));
    co_return r.stdOut.contains(QLatin1String("yes")) ? QStringLiteral("muted") : QStringLiteral("unmuted");
}

QCoro::Task<QString> LinuxCommandSet::launchCamera()
{
    // The order is the preference: the first program that is installed is started and its name
    // returned, and the later ones are not tried.
    for (const QString &program : {QStringLiteral("cheese"), QStringLiteral("guvcview"), QStringLiteral("kamoso")}) {
        if (!runner().has(program))
            continue;
        co_await exec(program, {}, RunOptions::detachedStart());
        co_return program;
    }
    throw StepFailure(QStringLiteral("No camera application found"));
}

QCoro::Task<> LinuxCommandSet::brightness(BrightnessStep step)
{
    const QString program = QStringLiteral("brightnessctl");
    // brightnessctl matches this pattern against its device names. The light is stepped by one
    // whole level because keyboards often have only a few, where ten percent could be less than
    // one level.
    const QString keyboard = QStringLiteral("--device=*::kbd_backlight");
    switch (step) {
    case BrightnessStep::screenUp:
        co_await exec(program, argList(QStringLiteral("set"), QStringLiteral("+10%")));
        break;
    // brightnessctl takes the minus sign after the amount; in front, "-10%" would look like an
    // option.
    case BrightnessStep::screenDown:
        co_await exec(program, argList(QStringLiteral("set"), QStringLiteral("10%-")));
        break;
    case BrightnessStep::keyboardUp:
        co_await exec(program, argList(keyboard, QStringLiteral("set"), QStringLiteral("+1")));
        break;
    case BrightnessStep::keyboardDown:
        co_await exec(program, argList(keyboard, QStringLiteral("set"), QStringLiteral("1-")));
        break;
    }
}

QCoro::Task<> LinuxCommandSet::dictation()
{
    // The unreachable co_return below makes this function a coroutine. The exception is therefore
    // stored in the returned task and appears when the caller awaits it.
    throw StepFailure(QStringLiteral("Dictation is not available on this system"));
    co_return;
}

QCoro::Task<QString> LinuxCommandSet::desktopFolder()
{
    // The folder's name depends on the account's language and settings, for example
    // /home/u/Schreibtisch on a German one, so it is asked for. A failed or empty answer falls
    // back to Desktop in the home folder.
    const ProcessResult r = co_await query(QStringLiteral("xdg-user-dir"), argList(QStringLiteral("DESKTOP")));
    QString folder = r.ok() ? r.stdOut.trimmed() : QString();
    if (folder.isEmpty())
        folder = qEnvironmentVariable("HOME") + QStringLiteral("/Desktop");
    // Fresh accounts may not have one yet; the capture tools do not create it.
    QDir().mkpath(folder);
    co_return folder;
}

QCoro::Task<ProcessResult> LinuxCommandSet::screenshot(QString path)
{
    requireX11();
    // With -o scrot overwrites an existing file at this path, so the picture ends up under exactly
    // the name the caller gave.
    return exec(QStringLiteral("scrot"), {QStringLiteral("-o"), pathOperand(path)});
}

QCoro::Task<LongRunStart> LinuxCommandSet::startRecording(QString path)
{
    requireX11();
    // The order of arguments matters, as ffmpeg applies input options to the next -i: x11grab and
    // the frame rate belong to the display, pulse to the default sound source. The output path
    // comes last. Without -y ffmpeg would stop to ask before overwriting a file. No duration is
    // given, so the recording runs until it is stopped.
    return execLong(QStringLiteral("ffmpeg"),
                    {QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("x11grab"), QStringLiteral("-framerate"),
                     QStringLiteral("30"), QStringLiteral("-i"), qEnvironmentVariable("DISPLAY"), QStringLiteral("-f"),
                     QStringLiteral("pulse"), QStringLiteral("-i"), QStringLiteral("default"), pathOperand(path)});
}

// Goes to the runner directly instead of through exec, and drops the result.
QCoro::Task<> LinuxCommandSet::beep()
{
    // Only a courtesy sound: a missing player or a failure is not worth an error.
    co_await runner().run(QStringLiteral("canberra-gtk-play"), argList(QStringLiteral("--id=bell")));
}

QCoro::Task<> LinuxCommandSet::openClock()
{
    const QString clock = QStringLiteral("gnome-clocks");
    // Looked up first so that a missing program gives this message and no start is attempted.
    if (!runner().has(clock))
        throw StepFailure(QStringLiteral("No clock application found"));
    co_await exec(clock, {}, RunOptions::detachedStart());
}

QCoro::Task<ProcessResult> LinuxCommandSet::systemCommand(SystemCommand command)
{
    const QString systemctl = QStringLiteral("systemctl");
    const QString loginctl = QStringLiteral("loginctl");
    // There is no default case, which lets a compiler warn when a new SystemCommand is not handled
    // here.
    switch (command) {
    case SystemCommand::sleep:
        co_return co_await exec(systemctl, argList(QStringLiteral("suspend")));
    case SystemCommand::lock:
        co_return co_await exec(loginctl, argList(QStringLiteral("lock-session")));
    case SystemCommand::emptyTrash:
        co_return co_await exec(QStringLiteral("gio"), argList(QStringLiteral("trash"), QStringLiteral("--empty")));
    case SystemCommand::screensaver:
        co_return co_await exec(QStringLiteral("xdg-screensaver"), argList(QStringLiteral("activate")));
    case SystemCommand::toggleDarkMode: {
        const QString gsettings = QStringLiteral("gsettings");
        const QString schema = QStringLiteral("org.gnome.desktop.interface");
        const QString key = QStringLiteral("color-scheme");
        // The new value depends on the current one, so a failed read ends the toggle with that
        // result and the setting stays as it was.
        const ProcessResult current = co_await exec(gsettings, argList(QStringLiteral("get"), schema, key));
        if (!current.ok())
            co_return current;
        // gsettings prints strings in single quotes, so the quotes are part of the comparison;
        // without them it would never match and dark mode could not be turned off. The set call
        // below takes the bare word.
        const bool dark = current.stdOut.trimmed() == QLatin1String("'prefer-dark'");
        co_return co_await exec(gsettings, argList(QStringLiteral("set"), schema, key,
                                            dark ? QStringLiteral("default") : QStringLiteral("prefer-dark")));
    }
    // The session to end comes from this process's own environment, so it is the one the program
    // was started in.
    case SystemCommand::logout:
        co_return co_await exec(loginctl, argList(QStringLiteral("terminate-session"), kEndOfOptions,
                                                  qEnvironmentVariable("XDG_SESSION_ID")));
    case SystemCommand::restart:
        co_return co_await exec(systemctl, argList(QStringLiteral("reboot")));
    case SystemCommand::shutdown:
        co_return co_await exec(systemctl, argList(QStringLiteral("poweroff")));
    }
    Q_UNREACHABLE();
}

QString LinuxCommandSet::xdotoolCombo(const Hotkey &key)
{
    // The modifiers are added in a fixed order whatever the user pressed first, with command as
    // super and option as alt. Control, option and "f5" give "alt+ctrl+F5".
    QStringList parts;
    if (key.command)
        parts << QStringLiteral("super");
    if (key.shift)
        parts << QStringLiteral("shift");
    if (key.option)
        parts << QStringLiteral("alt");
    if (key.control)
        parts << QStringLiteral("ctrl");
    parts << keysymName(key.key);
    return parts.join(u'+');
}

QCoro::Task<ProcessResult> LinuxCommandSet::hotkey(Hotkey key)
{
    // keysymName passes unknown names through unchanged, so the combination could begin with "-";
    // kEndOfOptions keeps it from being read as an option.
    return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), kEndOfOptions, xdotoolCombo(key)});
}

QCoro::Task<ProcessResult> LinuxCommandSet::spotify(SpotifyCommand command, QString uri)
{
    // -p limits the command to Spotify, so another running player is not affected.
    QStringList args = {QStringLiteral("-p"), QStringLiteral("spotify")};
    switch (command) {
    case SpotifyCommand::play: args << QStringLiteral("play"); break;
    case SpotifyCommand::pause: args << QStringLiteral("pause"); break;
    case SpotifyCommand::playPause: args << QStringLiteral("play-pause"); break;
    case SpotifyCommand::next: args << QStringLiteral("next"); break;
    case SpotifyCommand::previous: args << QStringLiteral("previous"); break;
    // playerctl's volume runs from 0.0 to 1.0, so 0.1 is a step of ten percent. It changes the
    // player's own level, whereas volume() changes that of the output device.
    case SpotifyCommand::volumeUp: args << QStringLiteral("volume") << QStringLiteral("0.1+"); break;
    case SpotifyCommand::volumeDown: args << QStringLiteral("volume") << QStringLiteral("0.1-"); break;
    case SpotifyCommand::playUri: args << QStringLiteral("open") << kEndOfOptions << uri; break;
    }
    return playerctl(args);
}

// Presses the call application's own keyboard shortcut in its window, so it works only while the
// application still uses these combinations. The window is brought to the front and stays there.
QCoro::Task<ProcessResult> LinuxCommandSet::controlCallApp(CallApp app, QString command)
{
    static const QHash<QString, QString> discordKeys = {
        {QStringLiteral("muteMic"), QStringLiteral("ctrl+shift+m")},
        {QStringLiteral("deafen"), QStringLiteral("ctrl+shift+d")},
        {QStringLiteral("toggleOverlay"), QStringLiteral("shift+grave")},
    };
    static const QHash<QString, QString> zoomKeys = {
        {QStringLiteral("muteMic"), QStringLiteral("alt+a")},
        {QStringLiteral("toggleVideo"), QStringLiteral("alt+v")},
        {QStringLiteral("shareScreen"), QStringLiteral("alt+shift+s")},
        {QStringLiteral("leaveMeeting"), QStringLiteral("alt+q")},
    };
    const bool discord = app == CallApp::discord;
    const QString windowClass = discord ? QStringLiteral("discord") : QStringLiteral("zoom");
    // The same command can have a different shortcut in each application: "muteMic" is
    // ctrl+shift+m for Discord and alt+a for Zoom.
    const QString combo = (discord ? discordKeys : zoomKeys).value(command);
    // Search, activation and key press share one xdotool run, because the windows that search
    // finds are only known to later commands of the same run. --sync holds the key press back
    // until the window is active.
    ProcessResult r = co_await xdotool(argList(QStringLiteral("search"), QStringLiteral("--class"), windowClass,
                                        QStringLiteral("windowactivate"), QStringLiteral("--sync"), QStringLiteral("key"),
                                        QStringLiteral("--clearmodifiers"), combo));
    // Answer the way the mac script does: "success", or the reason on standard output.
    if (r.exitCode == 0)
        r.stdOut = QStringLiteral("success");
    else if (r.stdErr.trimmed().isEmpty()) // search found no window and said nothing
        r.stdOut = callAppName(app) + QStringLiteral(" is not running");
    else
        r.stdOut = r.stdErr.trimmed();
    co_return r;
}

QString LinuxCommandSet::readFile(const QString &path) const
{
    // A file that cannot be opened reads as empty text, so callers treat a missing file and an
    // empty one alike. Files under /proc report a size of zero, so the content is read to its end
    // and not by size.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll());
}

std::optional<QString> LinuxCommandSet::defaultInterface() const
{
    // The routing table is read afresh on each call, so a switch from cable to wireless shows up
    // in the next answer.
    return defaultRouteInterface(readFile(m_files.procDir + QStringLiteral("/net/route")));
}

QCoro::Task<std::optional<QString>> LinuxCommandSet::hardwareAddress()
{
    const auto iface = defaultInterface();
    if (!iface)
        co_return std::nullopt;
    // For wlan0 this reads /sys/class/net/wlan0/address. The file ends in a line break, which the
    // trim removes.
    const QString address = readFile(m_files.sysDir + QStringLiteral("/class/net/") + *iface + QStringLiteral("/address")).trimmed();
    if (address.isEmpty())
        co_return std::nullopt;
    co_return address;
}

QCoro::Task<QString> LinuxCommandSet::frontmostApp()
{
    // Without a display the answer is an empty name and not the exception requireX11 would throw.
    // A failed query, for instance when no window is active, gives the same empty name.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        co_return QString();
    const ProcessResult r =
        co_await query(QStringLiteral("xdotool"), argList(QStringLiteral("getactivewindow"), QStringLiteral("getwindowclassname")));
    co_return r.ok() ? r.stdOut.trimmed() : QString();
}

QCoro::Task<std::optional<QString>> LinuxCommandSet::batteryText()
{
    const QDir supplies(m_files.sysDir + QStringLiteral("/class/power_supply"));
    // The pattern leaves out mains adapters, which the kernel lists in the same folder. Sorting by
    // name tries BAT0 before BAT1, and the first one with a usable level is the answer; levels are
    // not combined.
    for (const QString &battery : supplies.entryList({QStringLiteral("BAT*")}, QDir::Dirs | QDir::System, QDir::Name)) {
        if (auto level = batteryFromCapacity(readFile(supplies.filePath(battery + QStringLiteral("/capacity")))))
            co_return level;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> LinuxCommandSet::cpuLoadText()
{
    // The kernel's counters only add up since boot, so a load figure comes from the difference
    // between two readings. If this read fails, m_lastCpu is kept and the next load covers a
    // longer span.
    const auto now = cpuTimesFromProcStat(readFile(m_files.procDir + QStringLiteral("/stat")));
    if (!now)
        co_return std::nullopt;
    const auto percent = cpuBusyPercent(m_lastCpu, *now);
    // Stored after the comparison, which needs the old reading, but before the check, so that the
    // next call measures from here even if no percentage came out.
    m_lastCpu = *now;
    if (!percent)
        co_return std::nullopt;
    // The qualifier is needed: inside this method the plain name would find the method itself and
    // not the free function.
    co_return orvane::cpuLoadText(*percent);
}

QCoro::Task<std::optional<bool>> LinuxCommandSet::microphoneMuted()
{
    const ProcessResult r = co_await query(QStringLiteral("pactl"), argList(QStringLiteral("get-source-mute"), kDefaultSource));
    // A failed query means the state is unknown, which is kept apart from false, the answer for a
    // live microphone.
    if (!r.ok())
        co_return std::nullopt;
    co_return r.stdOut.contains(QLatin1String("yes"));
}

std::optional<QString> LinuxCommandSet::ipv4Address()
{
    const auto iface = defaultInterface();
    if (!iface)
        return std::nullopt;
    // An interface can have several addresses; the first IPv4 one is returned and IPv6 ones are
    // skipped. If the interface has just disappeared the list is empty and there is no answer.
    for (const QNetworkAddressEntry &entry : QNetworkInterface::interfaceFromName(*iface).addressEntries())
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return entry.ip().toString();
    return std::nullopt;
}

} // namespace orvane
