/*
 * Presses keys by running AppleScript that tells System Events what to type. Hotkeys and call
 * application commands are first turned into script text by the local functions and then run
 * through osascript, whose result goes back to the caller. Pasting and dictation follow the same
 * route but return nothing.
 */
#include "services/actions/mac/mac_key_input.h"

#include "services/actions/mac/mac_command_set.h"

namespace orvane {

namespace {

// Builds one System Events line from the key and its modifiers. The key "up" with command and
// shift gives: tell application "System Events" to key code 126 using {command down, shift down}.
QString hotkeyScript(const Hotkey &key)
{
    // Keys that cannot be sent as their own name: keystroke "space" would type five letters. Some
    // have an AppleScript constant, the others need a key code. A row may list several spellings
    // of one key.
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
    // The text of the key is the default; a match in the table below replaces it. Names match
    // exactly, case included.
    QString keyPart = QStringLiteral("keystroke ") + appleScriptString(key.key);
    for (const auto &[names, part] : named)
        if (names.contains(key.key))
            keyPart = part;

    QStringList modifiers;
    if (key.command)
        modifiers << QStringLiteral("command down");
    if (key.shift)
        modifiers << QStringLiteral("shift down");
    if (key.option)
        modifiers << QStringLiteral("option down");
    if (key.control)
        modifiers << QStringLiteral("control down");
    // Without modifiers the clause is left out entirely, so no empty "using {}" appears.
    const QString suffix = modifiers.isEmpty()
        ? QString()
        : QStringLiteral(" using {") + modifiers.join(QStringLiteral(", ")) + u'}';
    return kSystemEvents + keyPart + suffix;
}

QString discordKeystroke(DiscordCommand command)
{
    switch (command) {
    case DiscordCommand::muteMic: return QStringLiteral("keystroke \"m\" using {command down, shift down}");
    case DiscordCommand::deafen: return QStringLiteral("keystroke \"d\" using {command down, shift down}");
    case DiscordCommand::toggleOverlay: return QStringLiteral("keystroke \"`\" using {shift down}");
    }
    // The switch returns for the commands above. A new enumerator needs its own case, since
    // reaching this point is undefined behaviour.
    Q_UNREACHABLE();
}

QString zoomKeystroke(ZoomCommand command)
{
    switch (command) {
    case ZoomCommand::muteMic: return QStringLiteral("keystroke \"a\" using {command down, shift down}");
    case ZoomCommand::toggleVideo: return QStringLiteral("keystroke \"v\" using {command down, shift down}");
    case ZoomCommand::shareScreen: return QStringLiteral("keystroke \"s\" using {command down, shift down}");
    case ZoomCommand::leaveMeeting: return QStringLiteral("keystroke \"w\" using {command down}");
    }
    Q_UNREACHABLE();
}

// Brings the process forward and sends the keystroke; answers "success" or why not.
QString callAppScript(const QString &process, const QString &appName, const QString &keystroke)
{
    const QString spaces6(6, u' '), spaces8(8, u' '), spaces10(10, u' ');
    // The application is activated first and given a tenth of a second, because System Events
    // keystrokes land in whatever is in front. If it is not running, the script still ends
    // normally and only its returned text says so, so callers must read the output and not just
    // the exit status.
    const QStringList lines = {
        spaces6 + QStringLiteral("if application \"%1\" is running then").arg(process),
        spaces8 + QStringLiteral("tell application \"%1\" to activate").arg(process),
        spaces8 + QStringLiteral("delay 0.1"),
        spaces8 + QStringLiteral("tell application \"System Events\" to tell process \"%1\"").arg(process),
        spaces10 + keystroke,
        spaces8 + QStringLiteral("end tell"),
        spaces8 + QStringLiteral("return \"success\""),
        spaces6 + QStringLiteral("else"),
        spaces8 + QStringLiteral("return \"%1 is not running\"").arg(appName),
        spaces6 + QStringLiteral("end if"),
        QString(4, u' '),
    };
    return lines.join(u'\n');
}

} // namespace

MacKeyInput::MacKeyInput(DesktopPrograms programs) : m_programs(std::move(programs)) {}

QCoro::Task<> MacKeyInput::paste(QString text)
{
    // The text goes in through standard input as UTF-8, so it needs no AppleScript quoting. It
    // must be on the clipboard before Command-V is sent, hence the wait. The previous clipboard
    // content is replaced.
    co_await m_programs.exec(QStringLiteral("pbcopy"), {}, RunOptions::withInput(text.toUtf8()));
    co_await osascript(m_programs, kSystemEvents + QStringLiteral("keystroke \"v\" using command down"));
}

QCoro::Task<ProcessResult> MacKeyInput::hotkey(Hotkey key) { return osascript(m_programs, hotkeyScript(key)); }

QCoro::Task<> MacKeyInput::dictation()
{
    // Dictation starts on a double press of the Fn key (key code 63).
    const QStringList script = {
        QStringLiteral("tell application \"System Events\""),
        QStringLiteral("key code 63"),
        QStringLiteral("delay 0.1"),
        QStringLiteral("key code 63"),
        QStringLiteral("end tell"),
    };
    // Both presses sit in one script, so the pause between them is the script's own 0.1 seconds
    // and not the start time of a second process.
    co_await osascript(m_programs, script.join(QLatin1Char('\n')));
}

QCoro::Task<ProcessResult> MacKeyInput::discord(DiscordCommand command)
{
    return osascript(m_programs, callAppScript(QStringLiteral("Discord"), kDiscordName, discordKeystroke(command)));
}

QCoro::Task<ProcessResult> MacKeyInput::zoom(ZoomCommand command)
{
    // The script addresses the application as zoom.us, while kZoomName appears only in the "is not
    // running" answer.
    return osascript(m_programs, callAppScript(QStringLiteral("zoom.us"), kZoomName, zoomKeystroke(command)));
}

} // namespace orvane
