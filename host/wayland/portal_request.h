#pragma once
// One call of an xdg-desktop-portal method that answers later through a Request object:
// the Response signal is subscribed on the handle the portal will use before the call
// goes out (as the portal asks), and the wait is bounded. The portal is another program:
// a call that fails, never answers or answers with the wrong types ends the request too.
#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <QVariantMap>
#include <chrono>
#include <functional>

namespace orvane::host {

namespace portal {
inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString screenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
inline const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
inline const QString session = QStringLiteral("org.freedesktop.portal.Session");
inline const QString request = QStringLiteral("org.freedesktop.portal.Request");
} // namespace portal

class PortalRequest : public QObject {
    Q_OBJECT
public:
    // The portal's response codes, and ours for a call that got no response at all.
    enum Response : uint { success = 0, cancelled = 1, ended = 2, noResponse = 100 };
    // `error`: why there was no response (empty otherwise).
    using Done = std::function<void(uint response, const QVariantMap &results, const QString &error)>;

    // Calls `interface`.`method`(arguments..., options + handle_token) and calls `done`
    // once, within `limit`. Nothing is called back once `context` is gone.
    static void call(QDBusConnection bus, const QString &interface, const QString &method, QVariantList arguments,
                     QVariantMap options, std::chrono::milliseconds limit, QObject *context, Done done);

    // A token for handle_token / session_handle_token, unique in this process.
    static QString nextToken(const char *prefix);

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap &results);

private:
    PortalRequest(QDBusConnection bus, QObject *context, Done done);
    void watch(const QString &handle);
    void finish(uint response, const QVariantMap &results, const QString &error);

    QDBusConnection m_bus;
    QString m_handle;
    Done m_done;
    QTimer m_limit;
    bool m_finished = false;
};

} // namespace orvane::host
