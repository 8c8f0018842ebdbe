#pragma once
// "orvane/desktop_session": what the actions need on a Wayland session beyond programs.
//
//   "getFrontApp"    -> {"available": bool, "appId": text}: wlroots' toplevel list; KDE:
//                       a KWin script that reports activations; GNOME tells no ordinary
//                       program (available false)
//   "pressKeys"      {"keysyms": [int]} -> true: wlroots' virtual keyboard, made once and
//                       kept (a new one loses its first events); GNOME and KDE: a
//                       RemoteDesktop portal session with the keyboard alone (one dialog,
//                       then kept)
//   "takeScreenshot" {"path": text} -> true: the Screenshot portal's picture, moved there
// On X11 every method is answered "not implemented": the actions use X tools there.
#include "channels/channel_names.h"
#include "channels/method_channel.h"
#include "host/wayland/wayland_link.h"
#include "host/wayland/wlr_virtual_input.h"
#include "models/desktop_session.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QTimer>
#include <memory>

namespace orvane::host {

class KWinFrontAppWatch;
class PortalShareSession;
class WlrToplevelWatch;

class DesktopSessionPlugin : public QObject {
    Q_OBJECT
public:
    static inline const QString channelName = channels::names::desktopSession::channel;
    // Keys waiting for the portal's dialog, and keys of one call, are bounded.
    static constexpr int kMaxWaitingCalls = 16;
    static constexpr int kMaxKeysPerCall = 8;
    // The portal may drop a session's first key: Shift is tapped, then this long waited.
    static constexpr std::chrono::milliseconds kFirstKeyWait{200};
    static constexpr std::chrono::milliseconds kScreenshotLimit{30000};

    explicit DesktopSessionPlugin(DesktopKind kind, QObject *parent = nullptr);
    ~DesktopSessionPlugin() override;

    static DesktopSessionPlugin *registerWith(channels::ChannelMessenger &messenger, QObject *owner);

    void handle(const QString &method, const QVariant &argument, channels::MethodResult result);

private:
    struct KeyCall {
        QList<quint32> keysyms;
        channels::MethodResult result;
    };
    void frontApp(channels::MethodResult result);
    void pressKeys(const QVariant &argument, channels::MethodResult result);
    void pressVirtualKeys(const QList<quint32> &keysyms, channels::MethodResult result);
    void onKeyboardReady();
    void onKeyboardFailed(const QString &code, const QString &detail);
    void sendWaitingKeys();
    void takeScreenshot(const QVariant &argument, channels::MethodResult result);

    DesktopKind m_kind;
    QDBusConnection m_bus;
    // wlroots: one connection for the toplevel list and the virtual keyboard.
    WaylandLink m_link;
    WlrVirtualInput m_virtual{m_link};
    std::unique_ptr<WlrToplevelWatch> m_toplevels;
    std::unique_ptr<KWinFrontAppWatch> m_kwin;
    std::unique_ptr<PortalShareSession> m_keyboard;
    bool m_keyboardReady = false;
    QList<KeyCall> m_waitingKeys;
};

} // namespace orvane::host
