#pragma once
// The state of the link as the store keeps it; views read it as Orvane.connectionStatus.
#include <QObject>

namespace orvane {

namespace link {
Q_NAMESPACE
enum class ConnectionStatus { notPaired, pairing, connected, offline, failed, reconnecting };
Q_ENUM_NS(ConnectionStatus)
} // namespace link

using link::ConnectionStatus;

} // namespace orvane
