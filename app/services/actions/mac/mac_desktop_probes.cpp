/*
 * Reads the state of the machine by running small system tools and trimming or parsing what they
 * print. The queries are coroutines that wait for the tool; the IPv4 address comes straight from
 * Qt without starting a process. A failed tool gives nullopt, except for the frontmost
 * application, where it gives an empty string.
 */
#include "services/actions/mac/mac_desktop_probes.h"

#include "services/actions/tool_output.h"

#include <QNetworkInterface>
#include <QThread>

namespace orvane {

// Zero or a negative count falls back to the number of threads Qt finds ideal for this machine.
MacDesktopProbes::MacDesktopProbes(DesktopPrograms programs, int processors)
    : m_programs(std::move(programs)), m_processors(processors > 0 ? processors : QThread::idealThreadCount())
{}

QCoro::Task<std::optional<QString>> MacDesktopProbes::hardwareAddress()
{
    // The pipe needs a shell. awk prints the second field of the line with "ether", the address
    // itself, and sh reports awk's exit status, not that of ifconfig.
    const ProcessResult r = co_await m_programs.query(
        QStringLiteral("sh"), argList(QStringLiteral("-c"), QStringLiteral("ifconfig en0 | awk '/ether/{print $2}'")));
    if (!r.ok())
        co_return std::nullopt;
    co_return r.stdOut.trimmed();
}

QCoro::Task<QString> MacDesktopProbes::frontmostApp()
{
    const QString script = QStringLiteral(
        "tell application \"System Events\" to get name of first application process whose frontmost is true");
    const ProcessResult r = co_await m_programs.query(QStringLiteral("osascript"),
                                                      argList(QStringLiteral("-e"), script));
    co_return r.ok() ? r.stdOut.trimmed() : QString();
}

QCoro::Task<std::optional<QString>> MacDesktopProbes::batteryText()
{
    const ProcessResult r = co_await m_programs.query(QStringLiteral("pmset"),
                                                      argList(QStringLiteral("-g"), QStringLiteral("batt")));
    if (!r.ok())
        co_return std::nullopt;
    co_return batteryFromStatus(r.stdOut);
}

QCoro::Task<std::optional<QString>> MacDesktopProbes::cpuLoadText()
{
    // awk adds up the first column: rows of 12.5 and 7.5 print 20. The heading row is not a number
    // and adds 0.
    const ProcessResult r = co_await m_programs.query(
        QStringLiteral("sh"),
        argList(QStringLiteral("-c"), QStringLiteral("ps -A -o %cpu | awk '{s+=$1} END {print s}'")));
    if (!r.ok())
        co_return std::nullopt;
    co_return cpuLoadFromProcessSum(r.stdOut, m_processors);
}

QCoro::Task<std::optional<bool>> MacDesktopProbes::microphoneMuted()
{
    const ProcessResult r = co_await m_programs.query(
        QStringLiteral("osascript"),
        argList(QStringLiteral("-e"), QStringLiteral("input volume of (get volume settings)")));
    if (!r.ok())
        co_return std::nullopt;
    // Muted means an input level of exactly 0; a low but positive level counts as live.
    co_return inputVolumeFrom(r.stdOut) == 0;
}

std::optional<QString> MacDesktopProbes::ipv4Address()
{
    // en0 is the Wi-Fi interface on a Mac.
    const QNetworkInterface wifi = QNetworkInterface::interfaceFromName(QStringLiteral("en0"));
    // The first IPv4 entry wins. An interface that does not exist has no entries, so the loop is
    // skipped and nullopt follows.
    for (const QNetworkAddressEntry &entry : wifi.addressEntries())
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return entry.ip().toString();
    return std::nullopt;
}

} // namespace orvane
