#pragma once
#include "models/json.h"

#include <QString>

namespace orvane {

inline const QString kDefaultPhoneName = QStringLiteral("Tovans Phone");
inline const QString kFallbackMacName = QStringLiteral("Tovan\u2019s MacBook Pro");
inline const QString kPhoneDefaultMacName = QStringLiteral("My Mac");

struct Settings {
    QString phoneName = kDefaultPhoneName;
    QString macName = kPhoneDefaultMacName;
    bool soundFeedback = true;
    bool hapticFeedback = true;
    bool launchAtLogin = true;
    bool confirmShell = true;
    bool hasSeenOnboarding = false;
    // Desktop: pairing and resuming only over TLS; plain links are refused with a text
    // that says so. Stored only when true (an extension field others ignore).
    bool onlyEncryptedPhones = false;

    Json toJson() const;
    // Throws DecodeError for a non-object or a wrongly typed field.
    static Settings fromJson(const Json &json);

    bool operator==(const Settings &) const = default;
};

} // namespace orvane
