#pragma once
// The capture channel on a private messenger, as the app drives it, with the
// viewers' loopback addresses allowed to watch.
#include "channels/channel_names.h"
#include "channels/method_channel.h"
#include "host/plugins/mjpeg_server.h"
#include "host/plugins/registrar.h"
#include "host/plugins/screen_capture_plugin.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>
#include <optional>

// Viewers come from 127.0.0.1 and up, no more from one address than the server takes.
inline constexpr quint32 kFirstViewer = 0x7f000001;
inline constexpr int kViewerAddresses = 8;
inline const int kViewersPerAddress = int(orvane::host::MJPEGServerLimits{}.maxConnectionsPerAddress);

// The capture channel on a private messenger, with the viewers' addresses allowed to watch.
class Sharing {
public:
    Sharing()
        : m_plugins(orvane::host::registerHostPlugins(m_messenger, &m_owner)),
          m_channel(orvane::channels::names::screenCapture::channel, &m_messenger)
    {
        QVariantList addresses;
        for (int i = 0; i < kViewerAddresses; ++i)
            addresses.append(QHostAddress(kFirstViewer + quint32(i)).toString());
        call("setAllowedViewers", QVariantMap{{"addresses", addresses}});
    }
    quint16 start(int fps)
    {
        return quint16(call("startCapture", QVariantMap{{"fps", fps}, {"quality", 60}}).toMap()["port"].toInt());
    }

    void stop() { call("stopCapture"); }
    qint64 grabs() const { return m_plugins.screenCapture->grabCount(); }

private:
    QVariant call(const QString &method, const QVariant &argument = {})
    {
        std::optional<QVariant> result;
        QEventLoop loop;
        auto run = [&]() -> QCoro::Task<> {
            result = co_await m_channel.invokeMethod(method, argument);
            loop.quit();
        }();
        if (!result)
            loop.exec();
        return *result;
    }

    orvane::channels::ChannelMessenger m_messenger;
    QObject m_owner;
    orvane::host::HostPlugins m_plugins;
    orvane::channels::MethodChannel m_channel;
};

// Runs the event loop for `ms`.
inline void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
