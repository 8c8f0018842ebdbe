#include "services/actions/tool_output.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace orvane {

void OutputTail::add(const QByteArray &bytes)
{
    // Counts dropped bytes as well, since cut() compares this total, not the buffer size, with the
    // limit.
    m_total += bytes.size();
    // A piece this long supplies the whole tail by itself, so nothing gathered earlier is needed.
    if (bytes.size() >= kOutputTailBytes) {
        m_bytes = bytes.right(kOutputTailBytes);
        return;
    }
    m_bytes.append(bytes);
    // Dropping the front only once twice the tail has gathered keeps the copying
    // in proportion to what is read.
    if (m_bytes.size() > 2 * kOutputTailBytes)
        m_bytes.remove(0, m_bytes.size() - kOutputTailBytes);
}

QString OutputTail::text() const
{
    QByteArrayView tail(m_bytes);
    // Between trims the buffer may hold up to twice the tail, so the exact limit is applied here.
    if (tail.size() > kOutputTailBytes)
        tail = tail.last(kOutputTailBytes);
    // Up to three UTF-8 continuation bytes (10xxxxxx) at the start belong to a
    // character whose first byte was dropped.
    if (cut())
        for (int i = 0; i < 3 && !tail.isEmpty() && (uchar(tail.front()) & 0xC0) == 0x80; ++i)
            tail = tail.sliced(1);
    return QString::fromLocal8Bit(tail);
}

QString cpuLoadText(double percent)
{
    // std::clamp lets NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(percent))
        percent = 0;
    const double clamped = std::clamp(percent, 0.0, 100.0);
    return QString::number(qint64(std::trunc(clamped))) + QLatin1Char('%');
}

QString cpuLoadFromProcessSum(const QString &sumOutput, int processors)
{
    bool ok = false;
    double sum = sumOutput.trimmed().toDouble(&ok);
    if (!ok)
        sum = 0;
    // A sum of 250 over 4 processors gives 62.5 and so "62%"; a processor count below 1 is taken
    // as 1.
    return cpuLoadText(sum / std::max(processors, 1));
}

std::optional<QString> batteryFromStatus(const QString &status)
{
    static const QRegularExpression percent(QStringLiteral("(\\d+)%"));
    const auto match = percent.match(status);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1) + QLatin1Char('%');
}

std::optional<QString> batteryFromCapacity(const QString &capacity)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const QString level = capacity.trimmed();
    if (!digits.match(level).hasMatch())
        return std::nullopt;
    return level + QLatin1Char('%');
}

int inputVolumeFrom(const QString &output)
{
    bool ok = false;
    const int volume = output.trimmed().toInt(&ok);
    return ok ? volume : kAssumedInputVolume;
}

std::optional<CpuTimes> cpuTimesFromProcStat(const QString &procStat)
{
    const QString first = procStat.section(QLatin1Char('\n'), 0, 0);
    const QStringList fields = first.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Demands the label and four counters, up to idle; later columns may be absent.
    if (fields.size() < 5 || fields.first() != QLatin1String("cpu"))
        return std::nullopt;
    CpuTimes times;
    // user nice system idle iowait irq softirq steal; guest time is already in user.
    for (int i = 1; i < fields.size() && i <= 8; ++i) {
        bool ok = false;
        const quint64 value = fields[i].toULongLong(&ok);
        if (!ok)
            return std::nullopt;
        times.total += value;
        // For "cpu 10 0 5 80 5" the total is 100 and busy is 15.
        if (i != 4 && i != 5) // idle and iowait are not busy
            times.busy += value;
    }
    return times;
}

std::optional<double> cpuBusyPercent(const CpuTimes &earlier, const CpuTimes &later)
{
    // Counters that stand still or run backwards would give a division by zero or, being unsigned,
    // a huge wrapped difference.
    if (later.total <= earlier.total || later.busy < earlier.busy)
        return std::nullopt;
    // Busy going from 15 to 40 while total goes from 100 to 200 gives 25.
    return 100.0 * double(later.busy - earlier.busy) / double(later.total - earlier.total);
}

std::optional<QString> defaultRouteInterface(const QString &procNetRoute)
{
    // Columns: Iface Destination Gateway Flags RefCnt Use Metric ...; the lowest metric wins.
    std::optional<QString> best;
    qint64 bestMetric = 0;
    const QStringList lines = procNetRoute.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) { // line 0 is the header
        const QStringList f = lines[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (f.size() < 7 || f[1] != QLatin1String("00000000"))
            continue;
        bool flagsOk = false, metricOk = false;
        const uint flags = f[3].toUInt(&flagsOk, 16);
        const qint64 metric = f[6].toLongLong(&metricOk);
        constexpr uint routeUp = 0x1;
        if (!flagsOk || !metricOk || !(flags & routeUp))
            continue;
        // The strict comparison keeps the first listed route when metrics are equal.
        if (!best || metric < bestMetric) {
            best = f[0];
            bestMetric = metric;
        }
    }
    return best;
}

} // namespace orvane
