#pragma once
// Measures how long the interface thread goes without running its event loop: a
// 1 ms timer notes the gap since its previous tick; the longest gap is the worst
// stall a user would feel (a frame, a click, a key left waiting).
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace orvane::bench {

class StallMeter : public QObject {
public:
    StallMeter();

    // Forgets what was measured so far.
    void restart();
    double longestMs() const { return m_longestNs / 1e6; }
    // When the longest gap began, in ms since the restart.
    double longestAtMs() const { return (m_longestStartNs - m_restartNs) / 1e6; }
    // Time since the restart.
    double elapsedMs() const { return (m_clock.nsecsElapsed() - m_restartNs) / 1e6; }
    // Gaps longer than 50 ms since the restart.
    int overTarget() const { return m_overTarget; }

    static constexpr double kTargetMs = 50;

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestStartNs = 0;
    qint64 m_restartNs = 0;
    int m_overTarget = 0;
};

} // namespace orvane::bench
