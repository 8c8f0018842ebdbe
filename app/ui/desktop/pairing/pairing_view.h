#pragma once
// What the pairing views derive from the store's code at every redraw.
#include <QString>

namespace orvane::ui {

// ceil((expiresAt − now) / 1000) clamped to 0..999; 0 without a code.
int pairingSecondsLeft(bool hasCode, qint64 expiresAtMs, qint64 nowMs);
// A code exists and less than one second is left.
bool pairingExpired(bool hasCode, qint64 expiresAtMs, qint64 nowMs);
// "123 456"; the dash placeholder while expired.
QString pairingCodeDisplay(const QString &code, bool expired);
// The browser deck's address that pairs with the code (the code in the fragment,
// so it never reaches a server log or a Referer).
QString browserDeckLink(const QString &host, int port, const QString &code);

} // namespace orvane::ui
