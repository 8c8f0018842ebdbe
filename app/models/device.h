#pragma once
// A paired peer: on the desktop each phone, on the phone the one desktop.
#include "models/bounded_text.h"
#include "models/json.h"

#include <QString>
#include <optional>

namespace orvane {

struct Device {
    QString id;
    QString name;
    QString platform = QStringLiteral("phone");
    bool trusted = true;
    qint64 pairedAt = 0;
    qint64 lastSeenAt = 0;
    std::optional<QString> model;
    std::optional<QString> os;
    std::optional<QString> macAddress;
    // Desktop: the phone's last pairing or resume came over TLS with this desktop's
    // certificate. Stored only when true (an extension field others ignore).
    bool encrypted = false;

    // The record with each text but its id cut to kMaxNameLength: a phone names
    // itself, and records are saved whole on every change.
    Device bounded() const;
    Json toJson() const;
    // Texts are cut as by bounded(), so a file written before the cap shrinks again.
    static Device fromJson(const Json &json);

    bool operator==(const Device &) const = default;
};

} // namespace orvane
