#include "host/wayland/portal_request.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <atomic>
#include <utility>

namespace orvane::host {

QString PortalRequest::nextToken(const char *prefix)
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("orvane_%1%2").arg(QLatin1String(prefix)).arg(++counter);
}

PortalRequest::PortalRequest(QDBusConnection bus, QObject *context, Done done)
    : QObject(context), m_bus(std::move(bus)), m_done(std::move(done))
{
    m_limit.setSingleShot(true);
    m_limit.callOnTimeout(this, [this] {
        // A dialog left open is closed with the request, so it does not outlive our wait.
        if (!m_handle.isEmpty())
            m_bus.send(
                QDBusMessage::createMethodCall(portal::service, m_handle, portal::request, QStringLiteral("Close")));
        finish(noResponse, {}, QStringLiteral("no answer in time"));
    });
}

void PortalRequest::call(QDBusConnection bus, const QString &interface, const QString &method, QVariantList arguments,
                         QVariantMap options, std::chrono::milliseconds limit, QObject *context, Done done)
{
    auto *request = new PortalRequest(bus, context, std::move(done));
    if (!bus.isConnected()) {
        request->finish(noResponse, {}, QStringLiteral("no D-Bus session bus"));
        return;
    }
    const QString token = nextToken("r");
    // The handle the portal will use: /org/freedesktop/portal/desktop/request/SENDER/TOKEN,
    // SENDER being our unique name without its ':' and with '.' as '_'.
    const QString sender = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    request->watch(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token));
    options.insert(QStringLiteral("handle_token"), token);
    arguments << options;
    QDBusMessage message = QDBusMessage::createMethodCall(portal::service, portal::path, interface, method);
    message.setArguments(arguments);
    request->m_limit.start(limit);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, int(limit.count())), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            request->finish(noResponse, {}, reply.error().name() + QStringLiteral(": ") + reply.error().message());
            return;
        }
        // Portals before version 0.9 chose the handle themselves.
        if (const QString handle = reply.value().path(); handle != request->m_handle && !handle.isEmpty())
            request->watch(handle);
    });
}

void PortalRequest::watch(const QString &handle)
{
    if (!m_handle.isEmpty())
        m_bus.disconnect(portal::service, m_handle, portal::request, QStringLiteral("Response"), this,
                         SLOT(onResponse(uint, QVariantMap)));
    m_handle = handle;
    m_bus.connect(portal::service, m_handle, portal::request, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::onResponse(uint response, const QVariantMap &results) { finish(response, results, {}); }

void PortalRequest::finish(uint response, const QVariantMap &results, const QString &error)
{
    if (m_finished)
        return;
    m_finished = true;
    m_limit.stop();
    if (!m_handle.isEmpty())
        m_bus.disconnect(portal::service, m_handle, portal::request, QStringLiteral("Response"), this,
                         SLOT(onResponse(uint, QVariantMap)));
    deleteLater();
    // Taken out first: the call may end the context, and this request with it.
    if (Done done = std::exchange(m_done, nullptr); done && parent())
        done(response, results, error);
}

} // namespace orvane::host
