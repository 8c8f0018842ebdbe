#include "ui/desktop/shell/startup_channels.h"

#include "channels/channel_names.h"
#include "channels/method_channel.h"
#include "logging.h"

#include <QDebug>

namespace orvane::ui {

namespace {
namespace launch = channels::names::launchAtStartup;
namespace permissions = channels::names::permissions;
const QString kLaunchWarning = QStringLiteral("Launch at login is not fully configured: ");
const QString kNullAnswer = QStringLiteral("no answer to launchAtStartupIsEnabled");

const QString kAccessibilityWarning = QStringLiteral("Failed to check accessibility: '");
const QString kAccessibilityWarningEnd = QStringLiteral("'.");

bool isTrue(const QVariant &value) { return value.typeId() == QMetaType::Bool && value.toBool(); }

QString describe(const channels::PlatformError &e) { return e.code + QLatin1String(": ") + e.message; }

QVariant enableArgument() { return QVariantMap{{launch::setEnabledValue, true}}; }

void warnLaunch(const QString &why) { qCWarning(lcUi).noquote() << kLaunchWarning + why; }
} // namespace

QCoro::Task<> enableLaunchAtLogin(channels::ChannelMessenger *messenger)
{
    const channels::MethodChannel channel(launch::channel, messenger);
    try {
        const QVariant enabled = co_await channel.invokeMethod(launch::isEnabled);
        if (!enabled.isValid() || enabled.isNull()) {
            warnLaunch(kNullAnswer);
            co_return;
        }
        if (isTrue(enabled))
            co_return;
        co_await channel.invokeMethod(launch::setEnabled, enableArgument());
    } catch (const channels::PlatformError &e) {
        warnLaunch(describe(e));
    } catch (const std::exception &e) {
        warnLaunch(QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> checkAccessibility(channels::ChannelMessenger *messenger)
{
    const channels::MethodChannel channel(permissions::channel, messenger);
    try {
        const QVariant trusted = co_await channel.invokeMethod(permissions::checkAccessibility);
        if (!isTrue(trusted))
            co_await channel.invokeMethod(permissions::requestAccessibility);
    } catch (const channels::PlatformError &e) {
        qCWarning(lcUi).noquote() << kAccessibilityWarning + e.message + kAccessibilityWarningEnd;
    } catch (const std::exception &e) {
        // A missing handler is not a platform error, but it must not stop start-up either.
        qCWarning(lcUi).noquote() << kAccessibilityWarning + QString::fromUtf8(e.what()) + kAccessibilityWarningEnd;
    }
}

} // namespace orvane::ui
