#include "services/connection_check/port_owners.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace orvane {

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Process folders, in order.
QStringList processIds(const QString &procRoot)
{
    QStringList ids;
    for (const QString &entry : QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (numeric)
            ids << entry;
    }
    return ids;
}

QList<quint64> socketInodes(const QString &procRoot, const QString &pid)
{
    QList<quint64> inodes;
    const QString fdDir = procRoot + QLatin1Char('/') + pid + QStringLiteral("/fd");
    for (const QFileInfo &fd : QDir(fdDir).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget().isEmpty() ? QFile::symLinkTarget(fd.filePath()) : fd.symLinkTarget();
        const QString name = QFileInfo(target).fileName();
        // "socket:[12345]"
        if (name.startsWith(QLatin1String("socket:[")) && name.endsWith(QLatin1Char(']')))
            inodes.append(name.mid(8, name.size() - 9).toULongLong());
    }
    return inodes;
}

QString commandName(const QString &procRoot, const QString &pid)
{
    return QString::fromUtf8(readAll(procRoot + QLatin1Char('/') + pid + QStringLiteral("/comm"))).trimmed();
}

} // namespace

QList<TcpListener> parseTcpListeners(const QByteArray &procNetTcp)
{
    // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode …
    QList<TcpListener> found;
    const QList<QByteArray> lines = procNetTcp.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 10 || fields[3] != "0A")
            continue;
        const QByteArray &local = fields[1];
        const qsizetype colon = local.lastIndexOf(':');
        bool portOk = false, inodeOk = false;
        const uint port = colon < 0 ? 0 : local.mid(colon + 1).toUInt(&portOk, 16);
        const quint64 inode = fields[9].toULongLong(&inodeOk);
        if (portOk && inodeOk && port > 0 && port <= 65535)
            found.append({quint16(port), inode});
    }
    return found;
}

PortOwners::PortOwners(QString procRoot) : m_proc(std::move(procRoot))
{
    m_listeners = parseTcpListeners(readAll(m_proc + QStringLiteral("/net/tcp")));
    m_listeners += parseTcpListeners(readAll(m_proc + QStringLiteral("/net/tcp6")));
}

std::optional<PortOwner> PortOwners::ownerOf(quint64 inode) const
{
    if (inode == 0)
        return std::nullopt;
    for (const QString &pid : processIds(m_proc))
        if (socketInodes(m_proc, pid).contains(inode))
            return PortOwner{pid.toLongLong(), commandName(m_proc, pid)};
    return std::nullopt;
}

PortHolder PortOwners::holderOf(quint16 port) const
{
    PortHolder holder;
    for (const TcpListener &listener : m_listeners) {
        if (listener.port != port)
            continue;
        holder.listening = true;
        if (auto owner = ownerOf(listener.inode)) {
            holder.owner = owner;
            break;
        }
    }
    return holder;
}

QList<quint16> PortOwners::portsOf(const QString &processName) const
{
    QList<quint16> ports;
    for (const QString &pid : processIds(m_proc)) {
        if (commandName(m_proc, pid) != processName)
            continue;
        const QList<quint64> inodes = socketInodes(m_proc, pid);
        for (const TcpListener &listener : m_listeners)
            if (inodes.contains(listener.inode) && !ports.contains(listener.port))
                ports.append(listener.port);
    }
    std::sort(ports.begin(), ports.end());
    return ports;
}

} // namespace orvane
