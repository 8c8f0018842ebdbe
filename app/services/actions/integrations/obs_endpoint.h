#pragma once
// Where a tile reaches OBS Studio (`obsHost`, `obsPort`, `obsPassword`; without
// them the loopback host on OBS's own port, no password) and the answer to the
// challenge of an obs-websocket v5 server that asks for its password.
#include "models/json.h"
#include "models/outcomes.h"

#include <QString>
#include <QUrl>
#include <variant>

namespace orvane::integrations {

inline constexpr quint16 kObsDefaultPort = 4455;
inline constexpr const char *kObsDefaultHost = "127.0.0.1";

struct ObsEndpoint {
    QString host = QString::fromLatin1(kObsDefaultHost);
    quint16 port = kObsDefaultPort;
    QString password; // a secret: never logged, never shown

    QUrl url() const;
    // "127.0.0.1:4455", "[::1]:4455": how messages name the server.
    QString address() const;
};

// The tile's endpoint, or the failed outcome that names what cannot be used.
std::variant<ObsEndpoint, ActionOutcome> obsEndpointFor(const Json &config);

// obs-websocket v5: base64(sha256(base64(sha256(password + salt)) + challenge)).
QString obsAuthentication(const QString &password, const QString &salt, const QString &challenge);

} // namespace orvane::integrations
