/*
 * Times event loop gaps on one clock started in the constructor; restart() only moves the
 * baselines, and tick() measures from them.
 */
#include "stall_meter.h"

namespace orvane::bench {

StallMeter::StallMeter()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &StallMeter::tick);
    m_clock.start();
    m_timer.start();
    restart();
}

void StallMeter::restart()
{
    m_lastNs = m_clock.nsecsElapsed();
    m_restartNs = m_lastNs;
    m_longestNs = 0;
    m_longestStartNs = m_lastNs;
    m_overTarget = 0;
}

void StallMeter::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    const qint64 gap = now - m_lastNs;
    m_lastNs = now;
    if (gap > m_longestNs) {
        m_longestNs = gap;
        // Ticks at 100 and 180 ms give a gap of 80 ms that began at 100.
        m_longestStartNs = now - gap;
    }
    if (gap > qint64(kTargetMs * 1e6))
        ++m_overTarget;
}

} // namespace orvane::bench
