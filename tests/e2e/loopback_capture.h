#pragma once
// What crossed the loopback interface, as tcpdump saw it: a capture of `lo` for the
// test's own traffic (a BPF filter, e.g. "host 127.0.0.53"), read back as the TCP
// payload of each connection in each direction.
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace orvane::test {

class LoopbackCapture {
public:
    // One direction of one TCP connection, its payload in the order captured.
    struct Flow {
        quint16 sourcePort = 0;
        quint16 destinationPort = 0;
        QByteArray payload;
    };

    LoopbackCapture() = default;
    ~LoopbackCapture();

    // Starts tcpdump and waits until it listens; false (with why()) when it cannot run
    // here (not installed, no permission to capture).
    bool start(const QString &filter);
    // Stops it and reads what it wrote.
    bool stop();
    QString why() const { return m_why; }

    const QList<Flow> &flows() const { return m_flows; }
    // The flows to or from `port`.
    QList<Flow> flowsOf(quint16 port) const;
    // Whether any flow's payload holds `bytes`.
    bool anyHolds(const QByteArray &bytes) const;
    qint64 payloadBytes() const;

private:
    bool readFile();

    QTemporaryDir m_dir;
    QProcess m_tcpdump;
    QString m_why;
    QList<Flow> m_flows;
};

} // namespace orvane::test
