// Following the front application on KDE: the script goes to KWin's scripting interface,
// and what it reports back is taken from KWin alone. A stand-in KWin on a private bus
// loads the script, reads whom it calls, and calls back as KWin's script would.
#include "host/wayland/kwin_front_app_watch.h"
#include "support/private_session_bus.h"
#include "support/test_support.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::host;
using namespace orvane::test;

namespace {

class StandInKWin : public QDBusVirtualObject {
public:
    explicit StandInKWin(QDBusConnection bus) : m_bus(std::move(bus)) {}

    QString appToReport = QStringLiteral("org.kde.dolphin");
    QStringList calls;
    QString script;

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString name = message.arguments().value(message.member() == "loadScript" ? 1 : 0).toString();
        calls << (message.member() == "start" ? QString("start") : message.member() + " " + name);
        if (message.member() == "unloadScript") {
            connection.send(message.createReply(false));
        } else if (message.member() == "loadScript") {
            QFile file(message.arguments().value(0).toString());
            if (file.open(QIODevice::ReadOnly))
                script = QString::fromUtf8(file.readAll());
            connection.send(message.createReply(7));
        } else {
            connection.send(message.createReply());
            start();
        }
        return true;
    }

    // What the script's report() does: callDBus(service, path, interface, method, id).
    void start()
    {
        const auto call =
            QRegularExpression(R"re(callDBus\("([^"]+)", "([^"]+)", "([^"]+)", "([^"]+)")re").match(script);
        if (!call.hasMatch())
            return;
        QDBusMessage m = QDBusMessage::createMethodCall(call.captured(1), call.captured(2), call.captured(3),
                                                        call.captured(4));
        m << appToReport;
        m_bus.send(m);
    }

private:
    QDBusConnection m_bus;
};

} // namespace

TEST(KWinFrontApp, TheScriptReportsTheActivatedWindowAndOnlyKWinIsHeard)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection kwinSide = QDBusConnection::connectToBus(bus.address(), "stand-in-kwin");
    StandInKWin kwin(kwinSide);
    ASSERT_TRUE(kwinSide.registerVirtualObject("/Scripting", &kwin));
    ASSERT_TRUE(kwinSide.registerService("org.kde.KWin"));
    {
        QDBusConnection ours = QDBusConnection::connectToBus(bus.address(), "front-app-watch");
        KWinFrontAppWatch watch(ours);
        watch.start();
        ASSERT_TRUE(waitUntil([&] { return watch.activeAppId() == "org.kde.dolphin"; }))
            << kwin.calls.join(", ").toStdString();
        EXPECT_EQ(watch.state(), KWinFrontAppWatch::State::running);
        EXPECT_EQ(kwin.calls, QStringList({"unloadScript orvane-front-app", "loadScript orvane-front-app", "start"}));
        // Both KWin generations' names for the signal and the active window.
        for (const char *name : {"windowActivated", "clientActivated", "activeWindow", "activeClient"})
            EXPECT_TRUE(kwin.script.contains(QLatin1String(name))) << name;

        // Another program on the bus cannot make a page show.
        QDBusConnection stranger = QDBusConnection::connectToBus(bus.address(), "stranger");
        QDBusMessage spoof = QDBusMessage::createMethodCall(ours.baseService(), KWinFrontAppWatch::kObjectPath,
                                                            "io.github.orvane.FrontApp", "activated");
        spoof << QStringLiteral("evil");
        const QDBusPendingCall answered = stranger.asyncCall(spoof);
        ASSERT_TRUE(waitUntil([&] { return answered.isFinished(); }));
        EXPECT_EQ(watch.activeAppId(), "org.kde.dolphin");
        kwin.appToReport = "org.kde.konsole";
        kwin.start(); // a later activation, from KWin
        EXPECT_TRUE(waitUntil([&] { return watch.activeAppId() == "org.kde.konsole"; }));
        QDBusConnection::disconnectFromBus("stranger");
    }
    QDBusConnection::disconnectFromBus("front-app-watch");
    kwinSide.unregisterObject("/Scripting");
    QDBusConnection::disconnectFromBus("stand-in-kwin");
}

TEST(KWinFrontApp, WithoutKWinTheWatchSaysItFailed)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    {
        QDBusConnection ours = QDBusConnection::connectToBus(bus.address(), "lonely-watch");
        KWinFrontAppWatch watch(ours);
        watch.start();
        EXPECT_TRUE(waitUntil([&] { return watch.state() == KWinFrontAppWatch::State::failed; }));
        EXPECT_EQ(watch.activeAppId(), "");
    }
    QDBusConnection::disconnectFromBus("lonely-watch");
}
