#pragma once
// What the phone remembers of the desktop it paired with, to come back to it by
// itself: who it is, where it was last, and the token it resumes with. Kept in the
// phone's own preferences file (owner-only), under its own key.
#include "models/json.h"
#include "models/ports.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane {

struct PhoneLinkMemory {
    QString name;                      // as it last said in "hello"
    std::optional<QString> macAddress; // its hardware address, from "hello"
    std::optional<QString> desktopId;  // its stable id, when it sends one
    std::optional<QString> os;         // "mac", "linux", …, when it says ("hello")
    QString host;
    int port = kLinkPort;
    std::optional<QString> token;
    // The token used for the last resume: a desktop that died before its note of the
    // newer one reached its disk still honours this one.
    std::optional<QString> previousToken;
    // The user ended the link ("Disconnect"): the phone keeps the pairing but does not
    // come back by itself until asked to ("Reconnect").
    bool paused = false;
    // The fingerprint of the desktop's certificate, when the pairing was encrypted:
    // from then on the phone links to it only over TLS with this certificate.
    std::optional<QByteArray> fingerprint;

    // Whether a desktop that calls itself this is the remembered one: by its id when
    // both know one, else by hardware address, else by name.
    bool isSameDesktop(const std::optional<QString> &id, const std::optional<QString> &hardwareAddress,
                       const QString &otherName) const;

    Json toJson() const;
    // Throws DecodeError when the stored value is not a memory of a desktop.
    static PhoneLinkMemory fromJson(const Json &json);

    bool operator==(const PhoneLinkMemory &) const = default;
};

} // namespace orvane
