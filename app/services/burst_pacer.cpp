/*
 * Spaces out runs of an action with one single-shot timer and a clock started at each run.
 */
#include "services/burst_pacer.h"

#include <QTimer>

namespace orvane {

BurstPacer::BurstPacer(std::chrono::milliseconds interval, std::function<void()> action, QObject *parent)
    : QObject(parent), m_interval(interval), m_action(std::move(action)), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &BurstPacer::run);
}

void BurstPacer::request()
{
    if (m_timer->isActive())
        return; // the waiting run will read the newest state
    // With an interval of 100 ms and a run 30 ms ago, the timer waits the remaining 70 ms.
    const auto since = std::chrono::milliseconds(m_sinceLastRun.isValid() ? m_sinceLastRun.elapsed() : 0);
    if (!m_sinceLastRun.isValid() || since >= m_interval)
        run();
    else
        m_timer->start(m_interval - since);
}

void BurstPacer::run()
{
    m_timer->stop();
    // Restarted before the action, so intervals count from start to start.
    m_sinceLastRun.start();
    m_action();
}

} // namespace orvane
