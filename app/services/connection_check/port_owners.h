#pragma once
// Who listens on a TCP port, read from /proc as any user can: the listening sockets
// in /proc/net/tcp and tcp6, and the process holding one where its /proc/<pid>/fd can
// be read (another user's cannot, without root).
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace orvane {

struct TcpListener {
    quint16 port = 0;
    quint64 inode = 0;
    bool operator==(const TcpListener &) const = default;
};

// The sockets in LISTEN state in the text of /proc/net/tcp or /proc/net/tcp6.
QList<TcpListener> parseTcpListeners(const QByteArray &procNetTcp);

struct PortOwner {
    qint64 pid = 0;
    QString name; // the process's command name; empty when it could not be read
    bool operator==(const PortOwner &) const = default;
};

struct PortHolder {
    bool listening = false;         // something listens on the port
    std::optional<PortOwner> owner; // who, when that can be seen
};

// Reads `procRoot` ("/proc" on a live system).
class PortOwners {
public:
    explicit PortOwners(QString procRoot = QStringLiteral("/proc"));

    PortHolder holderOf(quint16 port) const;
    // The ports that processes of this command name listen on, lowest first.
    QList<quint16> portsOf(const QString &processName) const;

private:
    std::optional<PortOwner> ownerOf(quint64 inode) const;
    QString m_proc;
    QList<TcpListener> m_listeners;
};

} // namespace orvane
