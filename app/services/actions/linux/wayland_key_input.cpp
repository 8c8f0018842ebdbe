#include "services/actions/linux/wayland_key_input.h"

#include "services/actions/linux/call_app_keys.h"
#include "services/actions/linux/key_names.h"
#include "services/actions/step_failure.h"

#include <QHash>
#include <xkbcommon/xkbcommon.h>

namespace orvane {

namespace {

Hotkey ctrlV()
{
    Hotkey key;
    key.key = QStringLiteral("v");
    key.control = true;
    return key;
}

ProcessResult answered(int exitCode, QString stdOut = {}, QString stdErr = {})
{
    ProcessResult r;
    r.started = true;
    r.exitCode = exitCode;
    r.stdOut = std::move(stdOut);
    r.stdErr = std::move(stdErr);
    return r;
}

} // namespace

QStringList wtypeArguments(const Hotkey &key)
{
    static const QHash<KeyModifier, QString> names = {{KeyModifier::super, QStringLiteral("logo")},
                                                      {KeyModifier::shift, QStringLiteral("shift")},
                                                      {KeyModifier::alt, QStringLiteral("alt")},
                                                      {KeyModifier::control, QStringLiteral("ctrl")}};
    QStringList modifiers;
    for (KeyModifier m : modifiersOf(key))
        modifiers << names.value(m);
    QStringList args;
    for (const QString &m : modifiers)
        args << QStringLiteral("-M") << m;
    // The word after -k is always read as a key name, never as an option.
    args << QStringLiteral("-k") << keysymName(key.key);
    for (auto m = modifiers.crbegin(); m != modifiers.crend(); ++m)
        args << QStringLiteral("-m") << *m;
    return args;
}

std::optional<QList<quint32>> hostKeysyms(const Hotkey &key)
{
    const xkb_keysym_t keysym = xkb_keysym_from_name(keysymName(key.key).toUtf8().constData(), XKB_KEYSYM_NO_FLAGS);
    if (keysym == XKB_KEY_NoSymbol)
        return std::nullopt;
    static const QHash<KeyModifier, quint32> leftKeys = {{KeyModifier::super, XKB_KEY_Super_L},
                                                         {KeyModifier::shift, XKB_KEY_Shift_L},
                                                         {KeyModifier::alt, XKB_KEY_Alt_L},
                                                         {KeyModifier::control, XKB_KEY_Control_L}};
    QList<quint32> keys;
    for (KeyModifier m : modifiersOf(key))
        keys << leftKeys.value(m);
    keys << keysym;
    return keys;
}

WaylandKeyInput::WaylandKeyInput(DesktopPrograms programs, DesktopKind kind, DesktopSessionClient session)
    : m_programs(std::move(programs)), m_kind(kind), m_session(std::move(session))
{}

QCoro::Task<std::optional<ProcessResult>> WaylandKeyInput::pressThroughHost(Hotkey key)
{
    const bool wlroots = m_kind == DesktopKind::wlroots;
    const auto keysyms = hostKeysyms(key);
    if (!keysyms) // wtype says so itself
        co_return wlroots ? std::nullopt
                          : std::optional(answered(1, {}, QStringLiteral("no key is called ") + key.key));
    const DesktopSessionClient::KeysAnswer answer = co_await m_session.pressKeys(*keysyms);
    switch (answer.kind) {
    case DesktopSessionClient::KeysAnswer::sent: co_return answered(0);
    case DesktopSessionClient::KeysAnswer::refused: co_return answered(1, {}, answer.reason);
    case DesktopSessionClient::KeysAnswer::unavailable: break;
    }
    if (wlroots)
        co_return std::nullopt;
    co_return answered(1, {}, QStringLiteral("this desktop offers no way to press keys"));
}

QCoro::Task<ProcessResult> WaylandKeyInput::press(Hotkey key)
{
    if (auto pressed = co_await pressThroughHost(key))
        co_return *pressed;
    // wlroots without the host's virtual keyboard: wtype makes one of its own for each step.
    co_return co_await m_programs.exec(QStringLiteral("wtype"), wtypeArguments(key));
}

QCoro::Task<> WaylandKeyInput::paste(QString text)
{
    co_await m_programs.exec(QStringLiteral("wl-copy"), QStringList(), RunOptions::withInput(text.toUtf8()));
    // As on X11 the keys' own answer is not looked at; but keys that could not be pressed
    // at all (the portal's dialog refused) pasted nothing, and the step says why.
    const std::optional<ProcessResult> pressed = co_await pressThroughHost(ctrlV());
    if (pressed && !pressed->ok())
        throw StepFailure(QStringLiteral("Nothing pasted: ") + pressed->stdErr);
    if (!pressed)
        co_await m_programs.exec(QStringLiteral("wtype"), wtypeArguments(ctrlV()));
}

QCoro::Task<ProcessResult> WaylandKeyInput::hotkey(Hotkey key) { return press(std::move(key)); }

QCoro::Task<> WaylandKeyInput::dictation()
{
    throw StepFailure(QStringLiteral("Dictation is not available on this system"));
    co_return;
}

QCoro::Task<ProcessResult> WaylandKeyInput::discord(DiscordCommand command)
{
    // Discord's own Linux packages give "discord"; the flatpak "com.discordapp.Discord".
    return pressForApp(kDiscordName, {QStringLiteral("discord"), QStringLiteral("com.discordapp.Discord")},
                       discordKeys(command), true);
}

QCoro::Task<ProcessResult> WaylandKeyInput::zoom(ZoomCommand command)
{
    return pressForApp(kZoomName, {QStringLiteral("zoom"), QStringLiteral("Zoom"), QStringLiteral("us.zoom.Zoom")},
                       zoomKeys(command), !isZoomGlobalShortcut(command));
}

QCoro::Task<ProcessResult> WaylandKeyInput::pressForApp(QString appName, QStringList appIds, Hotkey key,
                                                        bool needsFront)
{
    if (needsFront) {
        const std::optional<QString> front = co_await m_session.frontApp();
        if (front && !appIds.contains(*front, Qt::CaseInsensitive))
            co_return answered(
                1,
                QStringLiteral("Bring %1 to the front first: on Wayland its shortcuts reach only its own window")
                    .arg(appName));
    }
    ProcessResult r = co_await press(std::move(key));
    r.stdOut = r.ok() ? QStringLiteral("success") : r.stdErr.trimmed();
    co_return r;
}

} // namespace orvane
