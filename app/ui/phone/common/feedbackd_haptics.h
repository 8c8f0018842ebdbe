#pragma once
// Haptic taps on Linux phones (Phosh, Plasma Mobile): feedbackd, the session's
// feedback daemon, turns named events into vibration as the user's feedback theme
// says. Taps go out as D-Bus messages that wait for no answer, and only while the
// daemon is on the bus, so a desktop without one sends nothing.
#include "ui/phone/common/haptics.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

namespace orvane::ui {

class FeedbackdHaptics : public QObject, public HapticsBackend {
    Q_OBJECT
public:
    explicit FeedbackdHaptics(const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    void tap(HapticTap strength) override;
    bool daemonPresent() const { return m_present; }

    // The feedbackd event of each tap: its button events, pressed and released.
    static QString eventFor(HapticTap strength);

private:
    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    bool m_present = false;
};

} // namespace orvane::ui
