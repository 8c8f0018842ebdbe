#include "ui/phone/deck/fling_tracker.h"

namespace orvane::ui {

namespace {
// The speed is measured over the last moments only: a drag that paused before
// lifting is no fling.
constexpr qint64 kWindowMs = 100;
constexpr qsizetype kMaxSamples = 32;
} // namespace

void FlingTracker::begin(qreal y)
{
    m_samples.clear();
    m_clock.start();
    sample(y, 0);
}

void FlingTracker::move(qreal y)
{
    if (!m_clock.isValid())
        begin(y);
    sample(y, m_clock.elapsed());
}

void FlingTracker::sample(qreal y, qint64 atMs)
{
    m_samples.append({atMs, y});
    if (m_samples.size() > kMaxSamples)
        m_samples.removeFirst();
}

qreal FlingTracker::endSpeed() const
{
    if (m_samples.size() < 2)
        return 0;
    const auto &last = m_samples.last();
    auto first = m_samples.first();
    for (const auto &s : m_samples)
        if (last.first - s.first <= kWindowMs) {
            first = s;
            break;
        }
    if (first == last) // one sample in the window: measure from the one before it
        first = m_samples.at(m_samples.size() - 2);
    const qint64 dt = qMax<qint64>(last.first - first.first, 1);
    return (last.second - first.second) * 1000.0 / qreal(dt);
}

} // namespace orvane::ui
