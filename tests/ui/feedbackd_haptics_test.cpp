// Haptic taps through feedbackd on a private session bus, with a stand-in daemon
// that records the events it is sent.
#include "support/private_session_bus.h"
#include "support/test_support.h"
#include "ui/phone/common/feedbackd_haptics.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QStringList>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using ui::FeedbackdHaptics;
using ui::HapticTap;

// The daemon's one method, as feedbackd exports it.
class FakeFeedbackd : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.sigxcpu.Feedback")
public:
    QStringList events; // "app id: event"

public Q_SLOTS:
    uint TriggerFeedback(const QString &appId, const QString &event, const QVariantMap &, int)
    {
        events.append(appId + ": " + event);
        return uint(events.size());
    }
};

namespace {

struct FeedbackdRig {
    FeedbackdRig()
        : daemonSide(QDBusConnection::connectToBus(bus.address(), "feedbackd-side")),
          appSide(QDBusConnection::connectToBus(bus.address(), "app-side"))
    {}
    ~FeedbackdRig()
    {
        QDBusConnection::disconnectFromBus("feedbackd-side");
        QDBusConnection::disconnectFromBus("app-side");
    }
    bool startDaemon()
    {
        return daemonSide.registerObject("/org/sigxcpu/Feedback", &daemon,
                                         QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllSlots)
            && daemonSide.registerService("org.sigxcpu.Feedback");
    }

    PrivateSessionBus bus;
    QDBusConnection daemonSide;
    QDBusConnection appSide;
    FakeFeedbackd daemon;
};

} // namespace

TEST(FeedbackdHaptics, TapsReachTheDaemonOnlyWhileItIsOnTheBus)
{
    FeedbackdRig rig;
    ASSERT_TRUE(rig.bus.isRunning()) << "dbus is installed by scripts/install-deps";
    ASSERT_TRUE(rig.daemonSide.isConnected() && rig.appSide.isConnected());

    // No daemon yet (a desktop): taps send nothing.
    FeedbackdHaptics haptics(rig.appSide);
    haptics.tap(HapticTap::heavy);
    spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(haptics.daemonPresent());
    EXPECT_TRUE(rig.daemon.events.isEmpty());

    // The daemon comes up: each tap is its button event.
    ASSERT_TRUE(rig.startDaemon());
    ASSERT_TRUE(waitUntil([&] { return haptics.daemonPresent(); }));
    haptics.tap(HapticTap::heavy);
    haptics.tap(HapticTap::medium);
    haptics.tap(HapticTap::light);
    const QString app = QCoreApplication::applicationName();
    const QStringList sent = {app + ": button-pressed", app + ": button-pressed", app + ": button-released"};
    EXPECT_TRUE(waitUntil([&] { return rig.daemon.events == sent; })) << rig.daemon.events.join(", ").toStdString();

    // It goes away: taps stop.
    rig.daemonSide.unregisterService("org.sigxcpu.Feedback");
    ASSERT_TRUE(waitUntil([&] { return !haptics.daemonPresent(); }));
    haptics.tap(HapticTap::heavy);
    spin(std::chrono::milliseconds(100));
    EXPECT_EQ(rig.daemon.events.size(), 3);
}

TEST(FeedbackdHaptics, ADaemonAlreadyRunningIsFoundAtStart)
{
    FeedbackdRig rig;
    ASSERT_TRUE(rig.bus.isRunning());
    ASSERT_TRUE(rig.startDaemon());
    FeedbackdHaptics haptics(rig.appSide);
    ASSERT_TRUE(waitUntil([&] { return haptics.daemonPresent(); }));
    haptics.tap(HapticTap::light);
    EXPECT_TRUE(waitUntil([&] { return rig.daemon.events.size() == 1; }));
}

#include "feedbackd_haptics_test.moc"
