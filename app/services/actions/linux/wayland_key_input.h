#pragma once
// Key input on a Wayland desktop, through the host: on wlroots compositors its virtual
// keyboard (made once and kept), else wtype (which makes one per step, whose first
// events some compositors drop); on GNOME and KDE the RemoteDesktop portal (one dialog,
// then kept for the session). The paste puts the text on the clipboard with wl-copy, then presses
// Ctrl+V. No window can be brought forward by its class here: Discord's and Zoom's keys
// go to the window in front, and where the desktop tells which one that is, a step whose
// keys reach the app only in its window says so instead of typing into another one.
#include "models/desktop_session.h"
#include "services/actions/desktop_programs.h"
#include "services/actions/key_input.h"
#include "services/actions/linux/desktop_session_client.h"

namespace orvane {

class WaylandKeyInput : public KeyInput {
public:
    WaylandKeyInput(DesktopPrograms programs, DesktopKind kind, DesktopSessionClient session = {});

    QCoro::Task<> paste(QString text) override;
    QCoro::Task<ProcessResult> hotkey(Hotkey key) override;
    QCoro::Task<> dictation() override;
    QCoro::Task<ProcessResult> discord(DiscordCommand command) override;
    QCoro::Task<ProcessResult> zoom(ZoomCommand command) override;

private:
    // Answers as a program does: exit 0, or 1 with the reason on standard error.
    QCoro::Task<ProcessResult> press(Hotkey key);
    // The same through the host; none where it has no way and wtype is to try.
    QCoro::Task<std::optional<ProcessResult>> pressThroughHost(Hotkey key);
    // For the call apps: "success" or the reason on standard output, as the mac script.
    QCoro::Task<ProcessResult> pressForApp(QString appName, QStringList appIds, Hotkey key, bool needsFront);

    DesktopPrograms m_programs;
    DesktopKind m_kind;
    DesktopSessionClient m_session;
};

// wtype's arguments for a combination: -M each modifier, -k the key, -m them again.
QStringList wtypeArguments(const Hotkey &key);
// The keysyms the host presses for it: the modifiers' left keys, then the key; none
// when the key has no keysym.
std::optional<QList<quint32>> hostKeysyms(const Hotkey &key);

} // namespace orvane
