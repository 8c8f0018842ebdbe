#include "services/reconnect_backoff.h"

#include "ids.h"

#include <QRandomGenerator>
#include <algorithm>

namespace orvane {

ReconnectBackoff::ReconnectBackoff(Clock clock, Jitter jitter)
    : m_clock(clock ? std::move(clock) : Clock([] { return _now(); })),
      m_jitter(jitter ? std::move(jitter) : Jitter([] { return QRandomGenerator::global()->generateDouble(); }))
{}

qint64 ReconnectBackoff::nextTryAt()
{
    const int tries = m_tries++;
    if (tries == 0)
        return m_clock();
    // 1, 2, 4, 8, 16 s, then the longest wait (the shift stops well before it overflows).
    const qint64 base = std::min(kFirstWait.count() << std::min(tries - 1, 32), kLongest.count());
    const double spread = 1.0 - kSpread + 2.0 * kSpread * std::clamp(m_jitter(), 0.0, 1.0);
    return m_clock() + std::min(qint64(double(base) * spread), qint64(kLongest.count()));
}

std::chrono::milliseconds ReconnectBackoff::waitFor(qint64 dueAt) const
{
    return std::chrono::milliseconds(std::max<qint64>(0, dueAt - m_clock()));
}

} // namespace orvane
