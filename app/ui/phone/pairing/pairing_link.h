#pragma once
// What the phone's scanner makes of a QR code's text: a pairing link
// ("orvane://pair?host=…&port=…&code=…&fp=…"), a bare six-digit code, or nothing.
#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

namespace orvane::ui {

struct ScannedPairingLink {
    QString host;
    // Absent: the link named no port and the phone keeps the one it has.
    std::optional<int> port;
    QString code;
    // The desktop's certificate fingerprint ("fp"): the only certificate then taken.
    // Absent in a link of a desktop that knows no TLS.
    std::optional<QByteArray> fingerprint = std::nullopt;
    bool operator==(const ScannedPairingLink &) const = default;
};

struct ScannedCode {
    QString code;
    bool operator==(const ScannedCode &) const = default;
};

using ScannedPairing = std::variant<std::monostate, ScannedPairingLink, ScannedCode>;

// A link without "host" or "code", one whose "fp" is not 64 hex digits, and every
// other text give std::monostate. A "port" that is not a whole number from 1 to 65535
// reads as the default one (kLinkPort).
ScannedPairing readScannedPairing(const QString &text);

} // namespace orvane::ui
