#include "ui/phone/common/feedbackd_haptics.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

namespace orvane::ui {

namespace {
const QString kService = QStringLiteral("org.sigxcpu.Feedback");
const QString kPath = QStringLiteral("/org/sigxcpu/Feedback");
const QString kInterface = QStringLiteral("org.sigxcpu.Feedback");
constexpr int kThemeTimeout = -1; // the event's own length from the feedback theme

QString applicationId()
{
    const QString desktopName = QGuiApplication::desktopFileName();
    return desktopName.isEmpty() ? QCoreApplication::applicationName() : desktopName;
}
} // namespace

FeedbackdHaptics::FeedbackdHaptics(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus),
      m_watcher(kService, bus, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration)
{
    connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { m_present = true; });
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { m_present = false; });
    if (!m_bus.isConnected() || !m_bus.interface())
        return;
    // Asked without waiting: the window must not hang on a slow bus.
    auto *asked = new QDBusPendingCallWatcher(m_bus.interface()->asyncCall(QStringLiteral("NameHasOwner"), kService),
                                              this);
    connect(asked, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<bool> reply = *call;
        if (!reply.isError() && reply.value())
            m_present = true;
        call->deleteLater();
    });
}

QString FeedbackdHaptics::eventFor(HapticTap strength)
{
    return strength == HapticTap::light ? QStringLiteral("button-released") : QStringLiteral("button-pressed");
}

void FeedbackdHaptics::tap(HapticTap strength)
{
    if (!m_present)
        return;
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                          QStringLiteral("TriggerFeedback"));
    message << applicationId() << eventFor(strength) << QVariantMap() << kThemeTimeout;
    message.setAutoStartService(false);
    m_bus.send(message); // the answer (a feedback id) is of no use to a tap
}

} // namespace orvane::ui
