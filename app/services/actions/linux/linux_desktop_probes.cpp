#include "services/actions/linux/linux_desktop_probes.h"

#include "services/actions/linux/linux_command_set.h"

#include "catalog/desktop_entry.h"
#include "catalog/installed_apps.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QNetworkInterface>

namespace orvane {

namespace {

QStringList installedDesktopFiles()
{
    QStringList files;
    for (const ActionDef &app : scanDesktopEntries(desktopEntryFolders()))
        files << textOf(app.config, "appPath");
    return files;
}

} // namespace

LinuxDesktopProbes::LinuxDesktopProbes(DesktopPrograms programs, LinuxSystemFiles files, DesktopKind kind,
                                       DesktopSessionClient session, DesktopFiles desktopFiles)
    : m_programs(std::move(programs)), m_files(std::move(files)), m_kind(kind), m_session(std::move(session)),
      m_desktopFiles(desktopFiles ? std::move(desktopFiles) : DesktopFiles(installedDesktopFiles))
{}

QString LinuxDesktopProbes::readFile(const QString &path) const
{
    QFile file(path);
    // A file that cannot be opened reads like an empty one, so callers handle only the empty case.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll());
}

std::optional<QString> LinuxDesktopProbes::defaultInterface() const
{
    return defaultRouteInterface(readFile(m_files.procDir + QStringLiteral("/net/route")));
}

QCoro::Task<std::optional<QString>> LinuxDesktopProbes::hardwareAddress()
{
    const auto iface = defaultInterface();
    if (!iface)
        co_return std::nullopt;
    // For an interface eth0 this reads /sys/class/net/eth0/address; trimming removes the newline
    // at its end.
    const QString address =
        readFile(m_files.sysDir + QStringLiteral("/class/net/") + *iface + QStringLiteral("/address")).trimmed();
    if (address.isEmpty())
        co_return std::nullopt;
    co_return address;
}

QCoro::Task<QString> LinuxDesktopProbes::frontmostApp()
{
    if (m_kind != DesktopKind::x11) {
        if (!canTellFrontApp())
            co_return QString();
        const std::optional<QString> front = co_await m_session.frontApp();
        m_frontUntold = !front;
        co_return front.value_or(QString());
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        co_return QString();
    const ProcessResult r = co_await m_programs.query(
        QStringLiteral("xdotool"), argList(QStringLiteral("getactivewindow"), QStringLiteral("getwindowclassname")));
    co_return r.ok() ? r.stdOut.trimmed() : QString();
}

QStringList LinuxDesktopProbes::namesOfApp(const QString &front)
{
    // An app id or window class is the application's desktop-file id ("org.gnome.Nautilus")
    // or its StartupWMClass ("firefox-esr"); the deck may name either, or the Name.
    QStringList names = {front};
    for (const QString &path : m_desktopFiles()) {
        const std::optional<DesktopEntry> entry = readDesktopEntry(path);
        if (!entry)
            continue;
        const QString id = QFileInfo(path).completeBaseName();
        if (id.compare(front, Qt::CaseInsensitive) != 0
            && entry->startupWMClass.compare(front, Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &name : {entry->name, id, entry->startupWMClass})
            if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
                names << name;
    }
    return names;
}

QCoro::Task<std::optional<QString>> LinuxDesktopProbes::batteryText()
{
    const QDir supplies(m_files.sysDir + QStringLiteral("/class/power_supply"));
    // Sorted by name, so BAT0 is tried before BAT1. A battery without a usable capacity is passed
    // over, and the first usable level is returned, not a sum.
    for (const QString &battery : supplies.entryList({QStringLiteral("BAT*")}, QDir::Dirs | QDir::System, QDir::Name)) {
        if (auto level = batteryFromCapacity(readFile(supplies.filePath(battery + QStringLiteral("/capacity")))))
            co_return level;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> LinuxDesktopProbes::cpuLoadText()
{
    const auto now = cpuTimesFromProcStat(readFile(m_files.procDir + QStringLiteral("/stat")));
    if (!now)
        co_return std::nullopt;
    const auto percent = cpuBusyPercent(m_lastCpu, *now);
    // Stored before the percentage is checked, so the next call measures from this reading even
    // when this one gives no result.
    m_lastCpu = *now;
    if (!percent)
        co_return std::nullopt;
    // The qualifier is needed: inside the class, the plain name would find this method and not the
    // free function.
    co_return orvane::cpuLoadText(*percent);
}

QCoro::Task<std::optional<bool>> LinuxDesktopProbes::microphoneMuted()
{
    const ProcessResult r = co_await m_programs.query(QStringLiteral("pactl"),
                                                      argList(QStringLiteral("get-source-mute"), kDefaultSource));
    // A failed query is unknown, which differs from false for a microphone that is on.
    if (!r.ok())
        co_return std::nullopt;
    co_return r.stdOut.contains(QLatin1String("yes"));
}

std::optional<QString> LinuxDesktopProbes::ipv4Address()
{
    const auto iface = defaultInterface();
    if (!iface)
        return std::nullopt;
    // IPv6 entries are skipped and the first IPv4 one is taken. An interface name Qt does not know
    // has no entries and ends in nullopt.
    for (const QNetworkAddressEntry &entry : QNetworkInterface::interfaceFromName(*iface).addressEntries())
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return entry.ip().toString();
    return std::nullopt;
}

} // namespace orvane
