#pragma once
// Reading the output of the desktop tools the poll runs. The rules that both
// command sets share live here.
#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane {

// How much of a process's output is kept, per channel: enough for the last line of
// any tool's answer, and a bound on what a program that never stops writing costs.
inline constexpr qsizetype kOutputTailBytes = 64 * 1024;

// The last kOutputTailBytes of a byte stream that arrives in pieces. Memory stays
// under twice that however much is added.
class OutputTail {
public:
    void add(const QByteArray &bytes);
    // Whether anything before the tail was dropped.
    bool cut() const { return m_total > kOutputTailBytes; }
    // The tail decoded in the system encoding; when bytes were dropped, a character
    // whose first bytes went with them is left out.
    QString text() const;

private:
    QByteArray m_bytes;
    qint64 m_total = 0; // bytes added in all
};

// Input volume assumed when the reading is not a whole number.
inline constexpr int kAssumedInputVolume = 75;

// CPU load text: clamped to 0..100, fraction cut off, then "%".
QString cpuLoadText(double percent);

// The sum of all processes' CPU percentages (ps | awk output) shared over the
// processors; output that is not a number counts as 0.
QString cpuLoadFromProcessSum(const QString &sumOutput, int processors);

// The first "<digits>%" in a battery status text, e.g. "87%"; none without one.
std::optional<QString> batteryFromStatus(const QString &status);

// A charge level as the kernel reports it ("87\n") turned into "87%"; none when not digits.
std::optional<QString> batteryFromCapacity(const QString &capacity);

// The microphone's input volume, kAssumedInputVolume when the text is not a whole number.
int inputVolumeFrom(const QString &output);

// Jiffies of all processors from the first line of /proc/stat.
struct CpuTimes {
    quint64 busy = 0;
    quint64 total = 0;
};
std::optional<CpuTimes> cpuTimesFromProcStat(const QString &procStat);
// Busy share in percent between two readings; none when no time passed.
std::optional<double> cpuBusyPercent(const CpuTimes &earlier, const CpuTimes &later);

// The interface of the default IPv4 route in /proc/net/route; none when there is none.
std::optional<QString> defaultRouteInterface(const QString &procNetRoute);

} // namespace orvane
