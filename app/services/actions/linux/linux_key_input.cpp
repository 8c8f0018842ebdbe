/*
 * Sends keys and text to X11 windows by building xdotool command lines. A Hotkey becomes a
 * combination through xdotoolCombo and keysymName, while the Discord and Zoom commands use fixed
 * combinations that pressInWindow delivers to the application's window. Each of these paths ends
 * in the xdotool method, which checks for an X session first. Pasting goes through the clipboard
 * and then presses ctrl+v.
 */
#include "services/actions/linux/linux_key_input.h"

#include "services/actions/linux/linux_command_set.h"
#include "services/actions/step_failure.h"

#include <QHash>
#include <QRegularExpression>

namespace orvane {

namespace {

// X keysym names of the punctuation keys.
QString keysymName(const QString &key)
{
    // xdotool wants names, not characters. This matters most for "+", which also separates the
    // parts of a combination: as "plus" it cannot be mistaken for the separator.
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
    // Several spellings may lead to one key, as "return" and "enter" do. "delete" means the key
    // that erases backwards, as on a Mac keyboard, hence BackSpace; "forwarddelete" is the other
    // one. Prior and Next are X's names for page up and page down.
    static const QHash<QString, QString> named = {
        {QStringLiteral("space"), QStringLiteral("space")},
        {QStringLiteral("return"), QStringLiteral("Return")},
        {QStringLiteral("enter"), QStringLiteral("Return")},
        {QStringLiteral("tab"), QStringLiteral("Tab")},
        {QStringLiteral("escape"), QStringLiteral("Escape")},
        {QStringLiteral("esc"), QStringLiteral("Escape")},
        {QStringLiteral("up"), QStringLiteral("Up")},
        {QStringLiteral("down"), QStringLiteral("Down")},
        {QStringLiteral("left"), QStringLiteral("Left")},
        {QStringLiteral("right"), QStringLiteral("Right")},
        {QStringLiteral("backspace"), QStringLiteral("BackSpace")},
        {QStringLiteral("delete"), QStringLiteral("BackSpace")},
        // The key text arrives lower-cased, so keysyms with capitals need their own entry.
        {QStringLiteral("forwarddelete"), QStringLiteral("Delete")},
        {QStringLiteral("home"), QStringLiteral("Home")},
        {QStringLiteral("end"), QStringLiteral("End")},
        {QStringLiteral("pageup"), QStringLiteral("Prior")},
        {QStringLiteral("pagedown"), QStringLiteral("Next")},
        {QStringLiteral("insert"), QStringLiteral("Insert")},
    };
    // Lookups are exact, so the key must already be lower case: "Tab" would miss the entry for
    // "tab" and pass through unchanged.
    if (auto it = named.constFind(key); it != named.constEnd())
        return *it;
    if (auto it = punctuation.constFind(key); it != punctuation.constEnd())
        return *it;
    // Function keys are upper case in X ("F5"); other names pass through as typed.
    static const QRegularExpression functionKey(QStringLiteral("^f([1-9]|1[0-9]|2[0-4])$"));
    // Covers f1 to f24. "f12" becomes "F12", while a plain "f" or "f25" does not match and is
    // returned as it is.
    if (functionKey.match(key).hasMatch())
        return key.toUpper();
    return key;
}

// xdotool's name for a key combination, e.g. "super+shift+comma".
QString xdotoolCombo(const Hotkey &key)
{
    // Modifiers come first in a fixed order and the key comes last. Option and control with "f5"
    // give "alt+ctrl+F5"; without modifiers the result is just the key name.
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

QString discordCombo(DiscordCommand command)
{
    // These must match the shortcuts set in Discord itself, since only key presses are sent.
    // "grave" is the backtick key.
    switch (command) {
    case DiscordCommand::muteMic: return QStringLiteral("ctrl+shift+m");
    case DiscordCommand::deafen: return QStringLiteral("ctrl+shift+d");
    case DiscordCommand::toggleOverlay: return QStringLiteral("shift+grave");
    }
    // Reaching this point is undefined behaviour, so a new DiscordCommand needs its own case
    // above.
    Q_UNREACHABLE();
}

QString zoomCombo(ZoomCommand command)
{
    // As with Discord, the application must have these shortcuts assigned, and a new ZoomCommand
    // needs a case here.
    switch (command) {
    case ZoomCommand::muteMic: return QStringLiteral("alt+a");
    case ZoomCommand::toggleVideo: return QStringLiteral("alt+v");
    case ZoomCommand::shareScreen: return QStringLiteral("alt+shift+s");
    case ZoomCommand::leaveMeeting: return QStringLiteral("alt+q");
    }
    Q_UNREACHABLE();
}

} // namespace

LinuxKeyInput::LinuxKeyInput(DesktopPrograms programs) : m_programs(std::move(programs)) {}

QCoro::Task<ProcessResult> LinuxKeyInput::xdotool(QStringList args)
{
    // Runs at the call, before a task exists. hotkey passes the exception straight to its caller;
    // in the coroutines paste and pressInWindow it surfaces when their task is awaited.
    requireX11();
    return m_programs.exec(QStringLiteral("xdotool"), std::move(args));
}

QCoro::Task<> LinuxKeyInput::paste(QString text)
{
    // Checked ahead of xclip too, so the user's clipboard is not replaced when the paste keys
    // could not be sent afterwards.
    requireX11();
    // The text travels on standard input, so its length and content do not matter to the command
    // line. This must finish before ctrl+v is pressed, or the window would paste the old
    // clipboard.
    co_await m_programs.exec(QStringLiteral("xclip"),
                             argList(QStringLiteral("-selection"), QStringLiteral("clipboard")),
                             RunOptions::withInput(text.toUtf8()));
    co_await xdotool(argList(QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+v")));
}

QCoro::Task<ProcessResult> LinuxKeyInput::hotkey(Hotkey key)
{
    // --clearmodifiers lifts modifiers the user is still holding, which would otherwise join the
    // combination. The end-of-options mark keeps a key name that passed through unchanged from
    // being read as an option.
    return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), kEndOfOptions, xdotoolCombo(key)});
}

QCoro::Task<> LinuxKeyInput::dictation()
{
    throw StepFailure(QStringLiteral("Dictation is not available on this system"));
    // Never reached, but it makes this function a coroutine: the exception is then kept in the
    // task and thrown when the caller awaits it.
    co_return;
}

QCoro::Task<ProcessResult> LinuxKeyInput::discord(DiscordCommand command)
{
    // The first text is matched against the window's class, while the name is used only in the
    // message for a missing window.
    return pressInWindow(QStringLiteral("discord"), kDiscordName, discordCombo(command));
}

QCoro::Task<ProcessResult> LinuxKeyInput::zoom(ZoomCommand command)
{
    return pressInWindow(QStringLiteral("zoom"), kZoomName, zoomCombo(command));
}

QCoro::Task<ProcessResult> LinuxKeyInput::pressInWindow(QString windowClass, QString appName, QString combo)
{
    // One xdotool call chains three commands, and windowactivate works on what search found.
    // --sync waits until the window is really active; without it the keys could go to the window
    // that had the focus before.
    ProcessResult r = co_await xdotool(argList(QStringLiteral("search"), QStringLiteral("--class"), windowClass,
                                               QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                               QStringLiteral("key"), QStringLiteral("--clearmodifiers"), combo));
    // Answer the way the mac script does: "success", or the reason on standard output.
    if (r.exitCode == 0)
        r.stdOut = QStringLiteral("success");
    else if (r.stdErr.trimmed().isEmpty()) // search found no window and said nothing
        r.stdOut = appName + QStringLiteral(" is not running");
    else
        r.stdOut = r.stdErr.trimmed();
    // Only standard output is rewritten. The exit code and standard error stay as xdotool left
    // them, so callers can still test for failure.
    co_return r;
}

} // namespace orvane
