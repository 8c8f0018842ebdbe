#pragma once
// Small value records that store and link operations return.
#include "models/link_problem.h"
#include "models/ports.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

namespace orvane {

inline const QString kSuccess = QStringLiteral("success");
inline const QString kFailed = QStringLiteral("failed");
inline const QString kOffline = QStringLiteral("offline");

struct ActionOutcome {
    QString message;
    QString status;
    bool operator==(const ActionOutcome &) const = default;
};

// How long the phone shows a run's outcome on its tile before the tile looks as before.
inline constexpr std::chrono::milliseconds kRunResultShown{1500};

struct RunAnswer {
    QString message;
    QString status;
    QString tileId;
    bool operator==(const RunAnswer &) const = default;
};

struct PairOutcome {
    std::optional<QString> error;
    bool ok = false;
    // Desktop, on success: the token the phone resumes with next time, and the record it got.
    std::optional<QString> resumeToken = std::nullopt;
    QString deviceId = {};
    bool operator==(const PairOutcome &) const = default;
};

struct ConnectOutcome {
    std::optional<QString> error;
    std::optional<QString> macAddress;
    QString macName = QStringLiteral("Mac");
    bool ok = false;
    // Phone, on success: the token for the next "resume" and the desktop's stable id.
    std::optional<QString> resumeToken = std::nullopt;
    std::optional<QString> desktopId = std::nullopt;
    // When the link did not open: how it failed, and the socket's own words.
    LinkFailure failure = LinkFailure::None;
    QString failureDetail = {};
    // The fingerprint of the certificate the link was encrypted with; empty over a
    // plain link.
    QByteArray fingerprint = {};
    // The link was meant for a pinned certificate and met another one, or no TLS at all.
    bool identityChanged = false;
    bool operator==(const ConnectOutcome &) const = default;
};

struct PairingCode {
    QString code;
    qint64 expiresAt = 0;
    bool operator==(const PairingCode &) const = default;
};

} // namespace orvane

namespace orvane {

// A desktop heard by discovery: its advertised name, the datagram's source address,
// the link port it advertised and its stable id (none from a desktop that sends none).
struct FoundMac {
    QString name;
    QString host;
    int port = kLinkPort;
    std::optional<QString> desktopId;
    std::optional<QString> os; // "mac", "linux", … (none from a desktop that sends none)
    bool operator==(const FoundMac &) const = default;
};

} // namespace orvane
