#include "ui/startup_channels.h"

#include "channels/method_channel.h"

#include <QDebug>

namespace orvane::ui {

namespace {
const QString kLaunchChannel = QStringLiteral("launch_at_startup");
const QString kIsEnabled = QStringLiteral("launchAtStartupIsEnabled");
const QString kSetEnabled = QStringLiteral("launchAtStartupSetEnabled");
const QString kSetEnabledValue = QStringLiteral("setEnabledValue");
const QString kLaunchWarning = QStringLiteral("Launch at login is not fully configured: ");
const QString kNullAnswer = QStringLiteral("no answer to launchAtStartupIsEnabled");

const QString kPermissionsChannel = QStringLiteral("orvane/permissions");
const QString kCheck = QStringLiteral("checkAccessibility");
const QString kRequest = QStringLiteral("requestAccessibility");
const QString kAccessibilityWarning = QStringLiteral("Failed to check accessibility: '");
const QString kAccessibilityWarningEnd = QStringLiteral("'.");

// Accepts only a real boolean. toBool() alone would also turn the number 1 or the text "true" into
// true.
bool isTrue(const QVariant &value) { return value.typeId() == QMetaType::Bool && value.toBool(); }

QString describe(const channels::PlatformError &e) { return e.code + QLatin1String(": ") + e.message; }

QVariant enableArgument() { return QVariantMap{{kSetEnabledValue, true}}; }

void warnLaunch(const QString &why) { qWarning().noquote() << kLaunchWarning + why; }
} // namespace

QCoro::Task<> enableLaunchAtLogin(channels::ChannelMessenger *messenger)
{
    const channels::MethodChannel channel(kLaunchChannel, messenger);
    try {
        const QVariant enabled = co_await channel.invokeMethod(kIsEnabled);
        if (!enabled.isValid() || enabled.isNull()) {
            warnLaunch(kNullAnswer);
            co_return;
        }
        if (isTrue(enabled))
            co_return;
        co_await channel.invokeMethod(kSetEnabled, enableArgument());
    } catch (const channels::PlatformError &e) {
        warnLaunch(describe(e));
    } catch (const std::exception &e) {
        warnLaunch(QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> checkAccessibility(channels::ChannelMessenger *messenger)
{
    const channels::MethodChannel channel(kPermissionsChannel, messenger);
    try {
        const QVariant trusted = co_await channel.invokeMethod(kCheck);
        if (!isTrue(trusted))
            co_await channel.invokeMethod(kRequest);
    } catch (const channels::PlatformError &e) {
        qWarning().noquote() << kAccessibilityWarning + e.message + kAccessibilityWarningEnd;
    } catch (const std::exception &e) {
        // A missing handler is not a platform error, but it must not stop start-up either.
        qWarning().noquote() << kAccessibilityWarning + QString::fromUtf8(e.what()) + kAccessibilityWarningEnd;
    }
}

} // namespace orvane::ui
