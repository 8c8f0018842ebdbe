#pragma once
// The state of the link as the store keeps it. Views, logs and tests see its text
// ("notPaired", "connected", …), which is the enumerator's own name.
#include <QObject>
#include <QString>

namespace orvane {

namespace link {
Q_NAMESPACE
enum class ConnectionStatus { notPaired, pairing, connected, offline, failed, reconnecting };
Q_ENUM_NS(ConnectionStatus)
} // namespace link

using link::ConnectionStatus;

QString connectionStatusText(ConnectionStatus status);

} // namespace orvane
