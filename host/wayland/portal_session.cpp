#include "host/wayland/portal_session.h"

#include "host/wayland/portal_request.h"
#include "logging.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QPointer>
#include <QRegularExpression>

namespace orvane::host {

namespace {

constexpr uint kMonitor = 1;
constexpr uint kCursorEmbedded = 2;
constexpr uint kPersistUntilRevoked = 2;
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

uint uintOf(const QVariantMap &map, const char *key)
{
    const QVariant v = map.value(QLatin1String(key));
    return v.typeId() == QMetaType::UInt ? v.toUInt() : 0;
}

// A (ii) pair of a stream's properties.
std::optional<QPoint> pairOf(const QVariant &value)
{
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument arg = value.value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("(ii)"))
        return std::nullopt;
    int a = 0, b = 0;
    arg.beginStructure();
    arg >> a >> b;
    arg.endStructure();
    return QPoint(a, b);
}

void getAll(QDBusConnection bus, const QString &interface, QObject *context,
            std::function<void(QVariantMap, QString error)> done)
{
    QDBusMessage message = QDBusMessage::createMethodCall(portal::service, portal::path, kProperties,
                                                          QStringLiteral("GetAll"));
    message.setArguments({interface});
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, int(PortalShareSession::kStepLimit.count())),
                                                context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         const QDBusPendingReply<QVariantMap> reply = *w;
                         if (reply.isError())
                             done({}, reply.error().name() + QStringLiteral(": ") + reply.error().message());
                         else
                             done(reply.value(), {});
                     });
}

} // namespace

QList<PortalShareSession::Stream> readPortalStreams(const QVariant &streams, int limit)
{
    QList<PortalShareSession::Stream> list;
    if (streams.userType() != qMetaTypeId<QDBusArgument>())
        return list;
    const QDBusArgument arg = streams.value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("a(ua{sv})"))
        return list;
    arg.beginArray();
    while (!arg.atEnd() && list.size() < limit) {
        PortalShareSession::Stream stream;
        QVariantMap properties;
        arg.beginStructure();
        arg >> stream.node >> properties;
        arg.endStructure();
        const auto position = pairOf(properties.value(QStringLiteral("position")));
        const auto size = pairOf(properties.value(QStringLiteral("size")));
        if (size && size->x() > 0 && size->y() > 0)
            stream.rect = QRect(position.value_or(QPoint()), QSize(size->x(), size->y()));
        list.append(stream);
    }
    arg.endArray();
    return list;
}

PortalShareSession::PortalShareSession(QDBusConnection bus, QObject *parent) : QObject(parent), m_bus(std::move(bus)) {}

PortalShareSession::~PortalShareSession()
{
    if (m_session.isEmpty())
        return;
    m_bus.disconnect(portal::service, m_session, portal::session, QStringLiteral("Closed"), this, SLOT(onClosed()));
    m_bus.send(QDBusMessage::createMethodCall(portal::service, m_session, portal::session, QStringLiteral("Close")));
}

void PortalShareSession::readOffer(QDBusConnection bus, QObject *context,
                                   std::function<void(Offer, QString error)> done)
{
    if (!bus.isConnected()) {
        done({}, QStringLiteral("no D-Bus session bus"));
        return;
    }
    QPointer<QObject> guard(context);
    getAll(bus, portal::screenCast, context,
           [bus, guard, done = std::move(done)](const QVariantMap &screenCast, const QString &error) {
               if (!error.isEmpty() || !guard) {
                   done({}, error);
                   return;
               }
               Offer offer;
               offer.screenCast = true;
               offer.sourceTypes = uintOf(screenCast, "AvailableSourceTypes");
               offer.cursorModes = uintOf(screenCast, "AvailableCursorModes");
               offer.screenCastVersion = uintOf(screenCast, "version");
               // A portal without RemoteDesktop answers with an error: no devices then.
               getAll(bus, portal::remoteDesktop, guard,
                      [offer, done](const QVariantMap &remote, const QString &) mutable {
                          offer.deviceTypes = uintOf(remote, "AvailableDeviceTypes");
                          offer.remoteDesktopVersion = uintOf(remote, "version");
                          done(offer, {});
                      });
           });
}

void PortalShareSession::start(bool remoteInput, const QString &restoreToken)
{
    m_requestedToken = restoreToken;
    readOffer(m_bus, this, [this, remoteInput](Offer offer, const QString &error) {
        if (!error.isEmpty()) {
            fail(QStringLiteral("PORTAL_UNAVAILABLE"), QStringLiteral("no ScreenCast portal (%1)").arg(error));
            return;
        }
        m_offer = offer;
        if (!(offer.sourceTypes & kMonitor)) {
            fail(QStringLiteral("PORTAL_UNAVAILABLE"), QStringLiteral("the ScreenCast portal offers no screens"));
            return;
        }
        const uint both = kKeyboard | kPointer;
        m_remoteInput = remoteInput && (offer.deviceTypes & both) == both;
        createSession();
    });
}

void PortalShareSession::startKeyboard()
{
    m_keyboardOnly = true;
    readOffer(m_bus, this, [this](Offer offer, const QString &error) {
        m_offer = offer;
        if (!error.isEmpty() || !(offer.deviceTypes & kKeyboard)) {
            fail(QStringLiteral("PORTAL_UNAVAILABLE"), QStringLiteral("the desktop portal offers no remote keyboard"));
            return;
        }
        m_remoteInput = true;
        createSession();
    });
}

void PortalShareSession::request(const QString &interface, const QString &method, QVariantList arguments,
                                 QVariantMap options, std::chrono::milliseconds limit,
                                 std::function<void(const QVariantMap &)> next)
{
    PortalRequest::call(
        m_bus, interface, method, std::move(arguments), std::move(options), limit, this,
        [this, method, next = std::move(next)](uint response, const QVariantMap &results, const QString &error) {
            if (response == PortalRequest::success)
                next(results);
            else if (response == PortalRequest::cancelled)
                fail(QStringLiteral("SHARE_REFUSED"), method + QStringLiteral(": cancelled"));
            else if (response == PortalRequest::ended)
                fail(QStringLiteral("SHARE_REFUSED"), method + QStringLiteral(": refused"));
            else
                fail(QStringLiteral("CAPTURE_FAILED"), method + QStringLiteral(": ") + error);
        });
}

void PortalShareSession::createSession()
{
    const QString interface = usesRemoteDesktop() ? portal::remoteDesktop : portal::screenCast;
    request(interface, QStringLiteral("CreateSession"), {},
            {{QStringLiteral("session_handle_token"), PortalRequest::nextToken("s")}}, kStepLimit,
            [this](const QVariantMap &results) {
                // "s" by the documentation, "o" from some portals.
                const QVariant handle = results.value(QStringLiteral("session_handle"));
                if (handle.userType() == qMetaTypeId<QDBusObjectPath>())
                    m_session = handle.value<QDBusObjectPath>().path();
                else if (handle.typeId() == QMetaType::QString)
                    m_session = handle.toString();
                static const QRegularExpression objectPath(QStringLiteral("^(/[A-Za-z0-9_]+)+$"));
                if (m_session.size() > 1024 || !objectPath.match(m_session).hasMatch()) {
                    m_session.clear();
                    fail(QStringLiteral("CAPTURE_FAILED"), QStringLiteral("CreateSession: no session handle"));
                    return;
                }
                m_bus.connect(portal::service, m_session, portal::session, QStringLiteral("Closed"), this,
                              SLOT(onClosed()));
                if (usesRemoteDesktop())
                    selectDevices();
                else
                    selectSources();
            });
}

void PortalShareSession::askToKeepTheChoice(QVariantMap &options) const
{
    options.insert(QStringLiteral("persist_mode"), kPersistUntilRevoked);
    if (!m_requestedToken.isEmpty())
        options.insert(QStringLiteral("restore_token"), m_requestedToken);
}

void PortalShareSession::selectDevices()
{
    QVariantMap options{{QStringLiteral("types"), m_keyboardOnly ? kKeyboard : uint(kKeyboard | kPointer)}};
    // Version 2 can keep the choice; version 1 (Debian 12's) asks every time.
    if (m_offer.remoteDesktopVersion >= 2)
        askToKeepTheChoice(options);
    request(portal::remoteDesktop, QStringLiteral("SelectDevices"), {QVariant::fromValue(QDBusObjectPath(m_session))},
            options, kStepLimit, [this](const QVariantMap &) { m_keyboardOnly ? startSession() : selectSources(); });
}

void PortalShareSession::selectSources()
{
    QVariantMap options{{QStringLiteral("types"), kMonitor}, {QStringLiteral("multiple"), false}};
    if (m_offer.cursorModes & kCursorEmbedded)
        options.insert(QStringLiteral("cursor_mode"), kCursorEmbedded);
    // A remote-desktop session keeps its choice through SelectDevices instead.
    if (!usesRemoteDesktop() && m_offer.screenCastVersion >= 4)
        askToKeepTheChoice(options);
    request(portal::screenCast, QStringLiteral("SelectSources"), {QVariant::fromValue(QDBusObjectPath(m_session))},
            options, kStepLimit, [this](const QVariantMap &) { startSession(); });
}

void PortalShareSession::startSession()
{
    const QString interface = usesRemoteDesktop() ? portal::remoteDesktop : portal::screenCast;
    request(interface, QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(m_session)), QString()}, {},
            kDialogLimit, [this](const QVariantMap &results) {
                m_devices = uintOf(results, "devices");
                if (m_keyboardOnly) {
                    if (!keyboardGranted()) {
                        fail(QStringLiteral("SHARE_REFUSED"), QStringLiteral("Start: the keyboard was not allowed"));
                        return;
                    }
                    m_done = true;
                    Q_EMIT ready();
                    return;
                }
                const QList<Stream> streams = readPortalStreams(results.value(QStringLiteral("streams")));
                if (streams.isEmpty()) {
                    fail(QStringLiteral("SHARE_REFUSED"), QStringLiteral("Start: no screen was chosen"));
                    return;
                }
                m_stream = streams.first();
                const QVariant token = results.value(QStringLiteral("restore_token"));
                if (token.typeId() == QMetaType::QString && token.toString().size() <= 4096)
                    m_restoreToken = token.toString();
                openPipeWireRemote();
            });
}

void PortalShareSession::openPipeWireRemote()
{
    QDBusMessage message = QDBusMessage::createMethodCall(portal::service, portal::path, portal::screenCast,
                                                          QStringLiteral("OpenPipeWireRemote"));
    message.setArguments({QVariant::fromValue(QDBusObjectPath(m_session)), QVariantMap()});
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, int(kStepLimit.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        if (reply.isError() || !reply.value().isValid()) {
            fail(QStringLiteral("CAPTURE_FAILED"), QStringLiteral("OpenPipeWireRemote: ") + reply.error().message());
            return;
        }
        m_pipeWire = reply.value();
        m_done = true;
        Q_EMIT ready();
    });
}

void PortalShareSession::fail(const QString &code, const QString &detail)
{
    if (m_done)
        return;
    m_done = true;
    Q_EMIT failed(code, detail);
}

void PortalShareSession::onClosed()
{
    m_bus.disconnect(portal::service, m_session, portal::session, QStringLiteral("Closed"), this, SLOT(onClosed()));
    m_session.clear();
    if (!m_done)
        fail(QStringLiteral("SHARE_REFUSED"), QStringLiteral("the desktop closed the session"));
    else
        Q_EMIT closed();
}

namespace {
QDBusMessage inputCall(const QString &session, const char *method, QVariantList arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(portal::service, portal::path, portal::remoteDesktop,
                                                          QLatin1String(method));
    arguments.prepend(QVariantMap());
    arguments.prepend(QVariant::fromValue(QDBusObjectPath(session)));
    message.setArguments(arguments);
    return message;
}
} // namespace

void PortalShareSession::notify(const QDBusMessage &message)
{
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, int(kStepLimit.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        // Said once: every later event would fail the same way.
        if (w->isError() && !std::exchange(m_inputFailed, true))
            qCWarning(lcHost).noquote() << QStringLiteral("Wayland screen sharing: remote input failed: ")
                    + w->error().name() + QStringLiteral(": ") + w->error().message();
    });
}

void PortalShareSession::pointerMotion(QPointF at)
{
    if (!m_session.isEmpty() && pointerGranted())
        notify(inputCall(m_session, "NotifyPointerMotionAbsolute", {m_stream.node, at.x(), at.y()}));
}

void PortalShareSession::pointerButton(int evdevButton, bool pressed)
{
    if (!m_session.isEmpty() && pointerGranted())
        notify(inputCall(m_session, "NotifyPointerButton", {evdevButton, uint(pressed ? 1 : 0)}));
}

void PortalShareSession::axisDiscrete(bool horizontal, int steps)
{
    if (!m_session.isEmpty() && pointerGranted())
        notify(inputCall(m_session, "NotifyPointerAxisDiscrete", {uint(horizontal ? 1 : 0), steps}));
}

void PortalShareSession::keysym(quint32 keysym, bool pressed)
{
    if (!m_session.isEmpty() && keyboardGranted())
        notify(inputCall(m_session, "NotifyKeyboardKeysym", {int(keysym), uint(pressed ? 1 : 0)}));
}

} // namespace orvane::host
