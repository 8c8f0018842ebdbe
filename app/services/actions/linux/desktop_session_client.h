#pragma once
// The Wayland steps that need the host's own client of the compositor or of the desktop
// portal ("orvane/desktop_session"): the application in front, keys through the
// RemoteDesktop portal, the Screenshot portal. Without the host (a bare executor) every
// call reads as not available.
#include "channels/method_channel.h"

#include <QString>
#include <QCoro/QCoroTask>
#include <optional>

namespace orvane {

class DesktopSessionClient {
public:
    DesktopSessionClient() : DesktopSessionClient(nullptr) {}
    explicit DesktopSessionClient(channels::ChannelMessenger *messenger);

    // The application id of the window in front ("" when none is); none when this
    // desktop does not tell.
    QCoro::Task<std::optional<QString>> frontApp() const;
    struct KeysAnswer {
        enum Kind { sent, unavailable, refused } kind = unavailable;
        QString reason; // refused: why, for the step's failed outcome
    };
    // unavailable: the host has no way to press keys here (no host, no virtual keyboard).
    QCoro::Task<KeysAnswer> pressKeys(QList<quint32> keysyms) const;
    // Empty when the PNG is at `path`; else the reason.
    QCoro::Task<QString> takeScreenshot(QString path) const;

private:
    channels::MethodChannel m_channel;
};

} // namespace orvane
