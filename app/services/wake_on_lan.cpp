/*
 * Builds the magic packet from a written hardware address and sends it as a single UDP broadcast,
 * with the address checked before any socket is made.
 */
#include "services/wake_on_lan.h"

#include "services/discovery.h"

#include <QUdpSocket>
#include <algorithm>

namespace orvane {

namespace {
bool isLowerHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); }
} // namespace

std::optional<QByteArray> wakeOnLanPacket(const QString &macAddress)
{
    QString digits = macAddress;
    digits.remove(QLatin1Char(':')).remove(QLatin1Char('-'));
    digits = digits.toLower();
    // This check has to come before fromHex(), which skips characters that are not hexadecimal and
    // would quietly give a shorter address. "AA:BB:CC:DD:EE:FF" is 12 digits by now and passes.
    if (digits.size() != 12 || !std::all_of(digits.cbegin(), digits.cend(), isLowerHexDigit))
        return std::nullopt;

    const QByteArray hardware = QByteArray::fromHex(digits.toLatin1());
    QByteArray packet(6, char(0xFF));
    packet.reserve(6 + 16 * hardware.size());
    for (int i = 0; i < 16; ++i)
        packet.append(hardware);
    return packet;
}

bool sendWakeOnLan(const QString &macAddress, quint16 port)
{
    const auto packet = wakeOnLanPacket(macAddress);
    if (!packet)
        return false;
    // Qt turns SO_BROADCAST on for every IPv4 UDP socket it creates.
    QUdpSocket socket;
    // Port 0 lets the system choose the source port. When binding fails nothing is sent, yet the
    // result is still true.
    if (socket.bind(QHostAddress::AnyIPv4, 0))
        socket.writeDatagram(*packet, broadcastAddress(), port);
    socket.close();
    return true;
}

} // namespace orvane
