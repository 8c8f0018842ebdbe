// Wake-on-LAN: address forms, the magic packet, and its delivery over loopback UDP.
#include "services/wake_on_lan.h"
#include "support/test_support.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>

using namespace orvane;
using namespace std::chrono_literals;

namespace {

// Builds the 102-byte packet by hand, six FF bytes and then sixteen copies of the six-byte address
// (6 + 16 × 6), as the yardstick for both wake functions. Two tests turn address text into a
// packet or into nothing; the last sends over a real UDP socket and waits for the datagram.
QByteArray expectedPacket()
{
    QByteArray packet(6, char(0xFF));
    for (int i = 0; i < 16; ++i)
        packet.append(QByteArray::fromHex("a1b2c3d4e5f6"));
    return packet;
}

TEST(WakeOnLan, EveryAddressFormGivesTheSamePacket)
{
    for (const char *form :
         {"a1:b2:c3:d4:e5:f6", "A1-B2-C3-D4-E5-F6", "a1b2c3d4e5f6", "A1B2C3D4E5F6", "a1:B2-c3:D4-e5:F6"}) {
        const auto packet = wakeOnLanPacket(QString::fromLatin1(form));
        ASSERT_TRUE(packet) << form;
        EXPECT_EQ(packet->size(), 102) << form;
        EXPECT_EQ(*packet, expectedPacket()) << form;
    }
}

TEST(WakeOnLan, AnythingButTwelveHexDigitsGivesNoPacket)
{
    // The last two are twelve characters long, so a length check alone, or a number parser that
    // takes a sign or a 0x prefix, would let them through.
    for (const char *bad : {"a1:b2:c3:d4:e5:f", "a1b2c3d4e5f6a7", "", ":::", "g1:b2:c3:d4:e5:f6", "a1 b2 c3 d4 e5 f6",
                            "+1b2c3d4e5f6", "0xb2c3d4e5f6"})
        EXPECT_FALSE(wakeOnLanPacket(QString::fromLatin1(bad))) << bad;
}

TEST(WakeOnLan, PacketReachesALoopbackListener)
{
    QUdpSocket listener;
    // Port 0 lets the system pick a free port, which localPort() then reports.
    ASSERT_TRUE(listener.bind(QHostAddress::AnyIPv4, 0));
    QList<QNetworkDatagram> got;
    QObject::connect(&listener, &QUdpSocket::readyRead, [&] {
        while (listener.hasPendingDatagrams())
            got.append(listener.receiveDatagram());
    });

    EXPECT_FALSE(sendWakeOnLan(QStringLiteral("a1:b2:c3"), listener.localPort()));
    EXPECT_TRUE(sendWakeOnLan(QStringLiteral("A1-B2-C3-D4-E5-F6"), listener.localPort()));
    ASSERT_TRUE(test::waitUntil([&] { return !got.isEmpty(); }, 5s));
    // Leaves time for a stray second datagram to arrive before the count is checked.
    test::spin(100ms);
    ASSERT_EQ(got.size(), 1) << "the bad address sent nothing";
    EXPECT_EQ(got.first().data(), expectedPacket());
}

} // namespace
