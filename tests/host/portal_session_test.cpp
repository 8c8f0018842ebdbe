// A screen-sharing portal is another program: a stand-in on a private bus answers each
// step with what a broken or hostile portal might send, and the session ends with the
// right code every time, never a crash or a guess.
#include "host/wayland/portal_session.h"
#include "support/private_session_bus.h"
#include "support/test_support.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <gtest/gtest.h>
#include <functional>

using namespace orvane;
using namespace orvane::host;
using namespace orvane::test;

namespace {

// What the stand-in answers: GetAll's properties, then each request's response and results.
struct Script {
    std::optional<QVariantMap> screenCast = QVariantMap{{"AvailableSourceTypes", 1u}, {"version", 4u}};
    std::optional<QVariantMap> remoteDesktop; // none: the portal has no RemoteDesktop
    std::function<std::pair<uint, QVariantMap>(const QString &method, const QString &sender)> respond;
};

class StandInPortal : public QDBusVirtualObject {
public:
    StandInPortal(QDBusConnection bus, Script script) : m_bus(std::move(bus)), m_script(std::move(script)) {}

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() == "org.freedesktop.DBus.Properties") {
            const QString interface = message.arguments().value(0).toString();
            if (interface == "org.freedesktop.portal.ScreenCast" && m_script.screenCast)
                connection.send(message.createReply(QVariant(*m_script.screenCast)));
            else if (interface == "org.freedesktop.portal.RemoteDesktop" && m_script.remoteDesktop)
                connection.send(message.createReply(QVariant(*m_script.remoteDesktop)));
            else
                connection.send(message.createErrorReply("org.freedesktop.DBus.Error.UnknownInterface", "no"));
            return true;
        }
        calls.append(message.member());
        if (message.member() == "SelectDevices")
            selectedDevices = qdbus_cast<QVariantMap>(message.arguments().last()).value("types").toUInt();
        // The request's handle from the caller's unique name and its handle_token.
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().last());
        const QString sender = message.service().mid(1).replace('.', '_');
        const QString handle = QString("/org/freedesktop/portal/desktop/request/%1/%2")
                                   .arg(sender, options.value("handle_token").toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
        if (!m_script.respond)
            return true;
        const auto [code, results] = m_script.respond(message.member(), sender);
        QDBusMessage response = QDBusMessage::createSignal(handle, "org.freedesktop.portal.Request", "Response");
        response << code << results;
        connection.send(response);
        return true;
    }

    QStringList calls;
    uint selectedDevices = 0;

private:
    QDBusConnection m_bus;
    Script m_script;
};

struct Outcome {
    bool ready = false;
    QString code;
    QString detail;
    QStringList calls;        // what the portal was asked, in order
    uint selectedDevices = 0; // SelectDevices' types
    bool keyboardGranted = false;
};

// `keyboardOnly`: the session tiles press keys with, else a screen share.
Outcome runSession(const Script &script, bool keyboardOnly = false)
{
    PrivateSessionBus bus;
    EXPECT_TRUE(bus.isRunning());
    QDBusConnection portalSide = QDBusConnection::connectToBus(bus.address(), "stand-in-portal");
    StandInPortal portal(portalSide, script);
    EXPECT_TRUE(portalSide.registerVirtualObject("/org/freedesktop/portal/desktop", &portal));
    EXPECT_TRUE(portalSide.registerService("org.freedesktop.portal.Desktop"));
    Outcome outcome;
    {
        QDBusConnection client = QDBusConnection::connectToBus(bus.address(), "share-client");
        PortalShareSession session(client);
        bool done = false;
        QObject::connect(&session, &PortalShareSession::ready, [&] { outcome.ready = done = true; });
        QObject::connect(&session, &PortalShareSession::failed, [&](const QString &code, const QString &detail) {
            outcome.code = code;
            outcome.detail = detail;
            done = true;
        });
        if (keyboardOnly)
            session.startKeyboard();
        else
            session.start(false, {});
        EXPECT_TRUE(waitUntil([&] { return done; }, std::chrono::seconds(10)));
        outcome.keyboardGranted = session.keyboardGranted();
    }
    outcome.calls = portal.calls;
    outcome.selectedDevices = portal.selectedDevices;
    QDBusConnection::disconnectFromBus("share-client");
    portalSide.unregisterObject("/org/freedesktop/portal/desktop");
    QDBusConnection::disconnectFromBus("stand-in-portal");
    return outcome;
}

QVariantMap sessionCreated() { return {{"session_handle", "/org/freedesktop/portal/desktop/session/1_1/s"}}; }

} // namespace

// The keyboard alone, for tiles that press keys: no screen is chosen or streamed.
TEST(PortalSession, AKeyboardSessionAsksForTheKeyboardAlone)
{
    auto keyboardPortal = [](uint devicesGranted) {
        Script s;
        s.remoteDesktop = QVariantMap{{"AvailableDeviceTypes", 3u}, {"version", 1u}};
        s.respond = [devicesGranted](const QString &method, const QString &) -> std::pair<uint, QVariantMap> {
            if (method == "CreateSession")
                return {0, sessionCreated()};
            if (method == "Start")
                return {0, {{"devices", devicesGranted}}};
            return {0, {}};
        };
        return s;
    };
    const Outcome granted = runSession(keyboardPortal(1), true);
    EXPECT_TRUE(granted.ready) << granted.detail.toStdString();
    EXPECT_TRUE(granted.keyboardGranted);
    EXPECT_EQ(granted.calls, QStringList({"CreateSession", "SelectDevices", "Start"}));
    EXPECT_EQ(granted.selectedDevices, 1u);

    // "Allow remote interaction" left off: the keyboard was not given.
    const Outcome refused = runSession(keyboardPortal(0), true);
    EXPECT_FALSE(refused.ready);
    EXPECT_EQ(refused.code, "SHARE_REFUSED");

    Script noRemoteDesktop = keyboardPortal(1);
    noRemoteDesktop.remoteDesktop.reset();
    const Outcome none = runSession(noRemoteDesktop, true);
    EXPECT_EQ(none.code, "PORTAL_UNAVAILABLE");
    EXPECT_TRUE(none.calls.isEmpty());
}

TEST(PortalSession, EveryBrokenAnswerEndsTheStartWithItsCode)
{
    struct Case {
        const char *name;
        Script script;
        QString code;
    };
    auto answering = [](std::function<std::pair<uint, QVariantMap>(const QString &)> start) {
        Script s;
        s.respond = [start](const QString &method, const QString &) -> std::pair<uint, QVariantMap> {
            if (method == "CreateSession")
                return {0, sessionCreated()};
            if (method == "SelectSources")
                return {0, {}};
            return start(method);
        };
        return s;
    };
    Script noScreens;
    noScreens.screenCast = QVariantMap{{"AvailableSourceTypes", "monitor"}};
    Script noPortal;
    noPortal.screenCast.reset();
    Script noHandle;
    noHandle.respond = [](const QString &, const QString &) { return std::pair<uint, QVariantMap>{0, {}}; };
    Script handleOfAnotherType;
    handleOfAnotherType.respond = [](const QString &, const QString &) {
        return std::pair<uint, QVariantMap>{0, {{"session_handle", 42}}};
    };
    Script handleNotAPath;
    handleNotAPath.respond = [](const QString &, const QString &) {
        return std::pair<uint, QVariantMap>{0, {{"session_handle", "/a b/../x"}}};
    };
    const Case cases[] = {
        {"no ScreenCast interface", noPortal, "PORTAL_UNAVAILABLE"},
        {"a session handle that is no object path", handleNotAPath, "CAPTURE_FAILED"},
        {"source types of another type", noScreens, "PORTAL_UNAVAILABLE"},
        {"no session handle", noHandle, "CAPTURE_FAILED"},
        {"a session handle that is a number", handleOfAnotherType, "CAPTURE_FAILED"},
        {"the user cancelled", answering([](const QString &) {
             return std::pair<uint, QVariantMap>{1, {}};
         }),
         "SHARE_REFUSED"},
        {"the desktop refused", answering([](const QString &) {
             return std::pair<uint, QVariantMap>{2, {}};
         }),
         "SHARE_REFUSED"},
        {"a response code nobody knows", answering([](const QString &) {
             return std::pair<uint, QVariantMap>{77, {}};
         }),
         "CAPTURE_FAILED"},
        {"streams of another type", answering([](const QString &) {
             return std::pair<uint, QVariantMap>{0, {{"streams", "all of them"}}};
         }),
         "SHARE_REFUSED"},
        {"no streams", answering([](const QString &) {
             return std::pair<uint, QVariantMap>{0, {}};
         }),
         "SHARE_REFUSED"},
    };
    for (const Case &c : cases) {
        const Outcome outcome = runSession(c.script);
        EXPECT_FALSE(outcome.ready) << c.name;
        EXPECT_EQ(outcome.code, c.code) << c.name << ": " << outcome.detail.toStdString();
    }
}
