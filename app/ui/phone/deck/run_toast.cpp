#include "ui/phone/deck/run_toast.h"

namespace orvane::ui {

ToastLook runToast(const QString &message, const QString &status)
{
    if (status == QLatin1String("success"))
        return {message, QColor::fromRgba(0xFF14694F), QStringLiteral("check")};
    if (status == QLatin1String("offline"))
        return {QStringLiteral("Offline \u2014 Mac unreachable"), QColor::fromRgba(0xFF8A5A00),
                QStringLiteral("wifi_off")};
    return {message, QColor::fromRgba(0xFFB4231B), QStringLiteral("close")};
}

QVariant RunToastRules::forOutcome(const QString &message, const QString &status) const
{
    const ToastLook look = runToast(message, status);
    return QVariantMap{{QStringLiteral("text"), look.text},
                       {QStringLiteral("background"), look.background},
                       {QStringLiteral("glyph"), look.glyph}};
}

} // namespace orvane::ui
