#include "ui/desktop/pairing/pairing_view.h"

#include <algorithm>

namespace orvane::ui {

int pairingSecondsLeft(bool hasCode, qint64 expiresAtMs, qint64 nowMs)
{
    if (!hasCode)
        return 0;
    const qint64 leftMs = expiresAtMs - nowMs;
    // Ceiling division that also holds for negative values.
    const qint64 seconds = leftMs > 0 ? (leftMs + 999) / 1000 : -((-leftMs) / 1000);
    return int(std::clamp<qint64>(seconds, 0, 999));
}

bool pairingExpired(bool hasCode, qint64 expiresAtMs, qint64 nowMs)
{
    return hasCode && pairingSecondsLeft(hasCode, expiresAtMs, nowMs) < 1;
}

QString pairingCodeDisplay(const QString &code, bool expired)
{
    if (expired)
        return QStringLiteral("\u2014 \u2014 \u2014  \u2014 \u2014 \u2014");
    return code.left(3) + QLatin1Char(' ') + code.mid(3);
}

QString browserDeckLink(const QString &host, int port, const QString &code)
{
    return QStringLiteral("http://%1:%2/deck#code=%3").arg(host).arg(port).arg(code);
}

} // namespace orvane::ui
