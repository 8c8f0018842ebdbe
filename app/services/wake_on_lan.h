#pragma once
// Wake-on-LAN: the magic packet that asks a sleeping desktop's network card to wake it.
#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane {

inline constexpr quint16 kWakeOnLanPort = 9;

// Six 0xFF bytes, then the six-byte hardware address sixteen times (102 bytes).
// The address may use ":" or "-" separators or none, in either case; anything
// that is not exactly twelve hexadecimal digits then gives none.
std::optional<QByteArray> wakeOnLanPacket(const QString &macAddress);

// Sends the packet to broadcastAddress() at the port, with broadcast enabled.
// Send errors are ignored; false only when the address gave no packet.
bool sendWakeOnLan(const QString &macAddress, quint16 port = kWakeOnLanPort);

} // namespace orvane
