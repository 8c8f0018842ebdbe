#include "loopback_capture.h"

#include "support/test_support.h"

#include <QFile>
#include <QHash>
#include <QtEndian>

namespace orvane::test {

namespace {

// Link types tcpdump writes for `lo`: Ethernet (14-byte header) on Linux, the cooked
// headers when it was asked for "any".
constexpr quint32 kEthernet = 1;
constexpr quint32 kLinuxCooked = 113;
constexpr quint32 kLinuxCooked2 = 276;

quint16 be16(const uchar *p) { return qFromBigEndian<quint16>(p); }
quint32 be32(const uchar *p) { return qFromBigEndian<quint32>(p); }

} // namespace

LoopbackCapture::~LoopbackCapture()
{
    if (m_tcpdump.state() != QProcess::NotRunning) {
        m_tcpdump.kill();
        m_tcpdump.waitForFinished(3000);
    }
}

bool LoopbackCapture::start(const QString &filter)
{
    m_tcpdump.setProcessChannelMode(QProcess::MergedChannels);
    // Immediate mode: packets reach the file as they come, not a block later (a block
    // still waiting when tcpdump stops would be lost).
    m_tcpdump.start("tcpdump",
                    {"-i", "lo", "--immediate-mode", "-U", "-n", "-s", "0", "-w", m_dir.filePath("lo.pcap"), filter});
    if (!m_tcpdump.waitForStarted(5000)) {
        m_why = "tcpdump does not start (scripts/install-deps installs it)";
        return false;
    }
    QByteArray said;
    const bool listening = waitUntil(
        [&] {
            said += m_tcpdump.readAll();
            return said.contains("listening on") || m_tcpdump.state() == QProcess::NotRunning;
        },
        std::chrono::seconds(10));
    if (!listening || !said.contains("listening on")) {
        m_why = "tcpdump cannot capture here: " + QString::fromUtf8(said).trimmed();
        return false;
    }
    return true;
}

bool LoopbackCapture::stop()
{
    if (m_tcpdump.state() != QProcess::NotRunning) {
        m_tcpdump.terminate();
        if (!m_tcpdump.waitForFinished(10000))
            return false;
    }
    return readFile();
}

bool LoopbackCapture::readFile()
{
    QFile file(m_dir.filePath("lo.pcap"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 24)
        return false;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const quint32 magic = qFromLittleEndian<quint32>(data);
    const bool little = magic == 0xa1b2c3d4 || magic == 0xa1b23c4d;
    if (!little && qFromBigEndian<quint32>(data) != 0xa1b2c3d4 && qFromBigEndian<quint32>(data) != 0xa1b23c4d)
        return false;
    const auto u32 = [little](const uchar *p) { return little ? qFromLittleEndian<quint32>(p) : be32(p); };
    const quint32 linkType = u32(data + 20);

    struct Direction {
        qsizetype index = -1;
        std::optional<quint32> nextSeq;
    };
    QHash<QByteArray, Direction> directions;
    m_flows.clear();
    qsizetype at = 24;
    while (at + 16 <= bytes.size()) {
        const quint32 captured = u32(data + at + 8);
        const qsizetype start = at + 16;
        at = start + captured;
        if (at > bytes.size())
            break;
        const uchar *packet = data + start;
        qsizetype offset = 0;
        quint16 protocol = 0;
        if (linkType == kEthernet && captured >= 14) {
            protocol = be16(packet + 12);
            offset = 14;
        } else if (linkType == kLinuxCooked && captured >= 16) {
            protocol = be16(packet + 14);
            offset = 16;
        } else if (linkType == kLinuxCooked2 && captured >= 20) {
            protocol = be16(packet);
            offset = 20;
        }
        if (protocol != 0x0800 || captured < offset + 20)
            continue;
        const uchar *ip = packet + offset;
        const qsizetype ipHeader = (ip[0] & 0x0f) * 4;
        const qsizetype ipLength = be16(ip + 2);
        if (ip[9] != 6 || ipLength > captured - offset || ipHeader + 20 > ipLength)
            continue;
        const uchar *tcp = ip + ipHeader;
        const qsizetype tcpHeader = (tcp[12] >> 4) * 4;
        const qsizetype payloadLength = ipLength - ipHeader - tcpHeader;
        if (payloadLength <= 0)
            continue;
        const quint16 sourcePort = be16(tcp);
        const quint16 destinationPort = be16(tcp + 2);
        quint32 seq = be32(tcp + 4);
        QByteArray payload(reinterpret_cast<const char *>(tcp + tcpHeader), payloadLength);
        const QByteArray key = QByteArray(reinterpret_cast<const char *>(ip + 12), 8) + QByteArray::number(sourcePort)
            + ':' + QByteArray::number(destinationPort);
        Direction &direction = directions[key];
        if (direction.index < 0) {
            direction.index = m_flows.size();
            m_flows.append(Flow{sourcePort, destinationPort, {}});
        }
        // A segment sent again holds nothing new up to where the flow already is.
        if (direction.nextSeq) {
            const qint32 behind = qint32(*direction.nextSeq - seq);
            if (behind >= payloadLength)
                continue;
            if (behind > 0) {
                payload.remove(0, behind);
                seq += quint32(behind);
            }
        }
        direction.nextSeq = seq + quint32(payload.size());
        m_flows[direction.index].payload += payload;
    }
    return true;
}

QList<LoopbackCapture::Flow> LoopbackCapture::flowsOf(quint16 port) const
{
    QList<Flow> found;
    for (const Flow &f : m_flows)
        if (f.sourcePort == port || f.destinationPort == port)
            found.append(f);
    return found;
}

bool LoopbackCapture::anyHolds(const QByteArray &bytes) const
{
    for (const Flow &f : m_flows)
        if (f.payload.contains(bytes))
            return true;
    return false;
}

qint64 LoopbackCapture::payloadBytes() const
{
    qint64 total = 0;
    for (const Flow &f : m_flows)
        total += f.payload.size();
    return total;
}

} // namespace orvane::test
