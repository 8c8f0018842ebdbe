// The connection check's readings of the system's own files: listening sockets in
// /proc/net/tcp, the default route in /proc/net/route, ufw's rule tuples, and which
// address phones should use.
#include "services/connection_check/firewall_facts.h"
#include "services/connection_check/lan_addresses.h"
#include "services/connection_check/port_owners.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(CheckParsing, ListeningSocketsFromProcNetTcp)
{
    const QByteArray tcp =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 00000000:CF7D 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 41234 1 0\n"
        "   1: 0100007F:0277 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1777 1 0\n"
        "   2: 0A01A8C0:CF7D 1401A8C0:D431 01 00000000:00000000 00:00000000 00000000  1000        0 51234 1 0\n"
        "   3: garbage\n";
    EXPECT_EQ(parseTcpListeners(tcp), (QList<TcpListener>{{53117, 41234}, {631, 1777}}));
    const QByteArray tcp6 = "  sl  local_address                         remote_address                        st\n"
                            "   0: 00000000000000000000000000000000:CF7D 00000000000000000000000000000000:0000 0A "
                            "00000000:00000000 00:00000000 00000000  1000        0 9999 1 0\n";
    EXPECT_EQ(parseTcpListeners(tcp6), (QList<TcpListener>{{53117, 9999}}));
}

TEST(CheckParsing, DefaultRouteWithTheLowestMetric)
{
    const QByteArray head = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char *name;
        QByteArray rows;
        std::optional<QString> interface;
    };
    const Case cases[] = {
        {"none", "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", std::nullopt},
        {"one", "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", QString("eth0")},
        {"a VPN with a lower metric wins",
         "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
         "wg0\t00000000\t00000000\t0001\t0\t0\t50\t00000000\t0\t0\t0\n",
         QString("wg0")},
        {"a route that is down does not count", "eth0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n",
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(defaultRouteInterface(head + c.rows), c.interface);
    }
}

TEST(CheckParsing, WhichAddressPhonesShouldUse)
{
    const QList<LanInterface> lan{
        {"wg0", "127.0.0.82", true}, {"docker0", "127.0.0.71", false}, {"wlan0", "127.0.0.20", false}};
    EXPECT_EQ(preferredLanAddress(lan, QString("wlan0")), "127.0.0.20");
    EXPECT_EQ(preferredLanAddress(lan, QString("wg0")), "127.0.0.71") << "never the VPN's";
    EXPECT_EQ(preferredLanAddress({{"wg0", "127.0.0.82", true}}, QString("wg0")), "");
    EXPECT_EQ(preferredLanAddress({}, std::nullopt), "");
    for (const char *name : {"tun0", "tap1", "wg0", "ppp0", "tailscale0"})
        EXPECT_TRUE(looksLikeVpn(name)) << name;
    for (const char *name : {"eth0", "wlan0", "enp3s0", "docker0"})
        EXPECT_FALSE(looksLikeVpn(name)) << name;
    EXPECT_TRUE(looksLikeVpn("gpd0", /*pointToPoint=*/true));
}

TEST(CheckParsing, UfwTuplesThatLetTheLinkIn)
{
    struct Case {
        const char *line;
        const char *protocol;
        bool allows;
    };
    const Case cases[] = {
        {"### tuple ### allow tcp 53117 0.0.0.0/0 any 0.0.0.0/0 in", "tcp", true},
        {"### tuple ### allow any 53117 0.0.0.0/0 any 0.0.0.0/0 in", "tcp", true},
        {"### tuple ### allow tcp 53000:54000 0.0.0.0/0 any 127.0.0.0/8 in", "tcp", true},
        {"### tuple ### allow tcp 80,443,53117 0.0.0.0/0 any 0.0.0.0/0 in", "tcp", true},
        {"### tuple ### allow any any 0.0.0.0/0 any 127.0.0.0/8 in", "tcp", true},
        {"### tuple ### allow udp 53117 0.0.0.0/0 any 0.0.0.0/0 in", "tcp", false},
        {"### tuple ### deny tcp 53117 0.0.0.0/0 any 0.0.0.0/0 in", "tcp", false},
        {"### tuple ### allow tcp 53117 0.0.0.0/0 any 0.0.0.0/0 out", "tcp", false},
        {"### tuple ### allow tcp 22 0.0.0.0/0 any 0.0.0.0/0 in", "tcp", false},
        {"-A ufw-user-input -p tcp --dport 53117 -j ACCEPT", "tcp", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ufwTupleAllows(c.line, c.protocol, 53117), c.allows);
    }
}
