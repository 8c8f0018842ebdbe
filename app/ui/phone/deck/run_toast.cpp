#include "ui/phone/deck/run_toast.h"

namespace orvane::ui {

ToastLook runToast(const QString &message, RunOutcome outcome, const QString &desktop)
{
    switch (outcome) {
    case RunOutcome::Succeeded: return {message, QColor::fromRgba(0xFF14694F), QStringLiteral("check")};
    case RunOutcome::Offline:
        return {QStringLiteral("Offline \u2014 %1 unreachable").arg(desktop), QColor::fromRgba(0xFF8A5A00),
                QStringLiteral("wifi_off")};
    case RunOutcome::Failed: break;
    }
    return {message, QColor::fromRgba(0xFFB4231B), QStringLiteral("close")};
}

QVariant RunToastRules::forOutcome(const QString &message, RunOutcome outcome, const QString &desktop) const
{
    const ToastLook look = runToast(message, outcome, desktop);
    return QVariantMap{{QStringLiteral("text"), look.text},
                       {QStringLiteral("background"), look.background},
                       {QStringLiteral("glyph"), look.glyph}};
}

} // namespace orvane::ui
