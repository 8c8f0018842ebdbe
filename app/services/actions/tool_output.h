#pragma once
// Reading the output of the desktop tools the poll runs. The rules that both
// command sets share live here.
#include <QString>
#include <optional>

namespace orvane {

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
