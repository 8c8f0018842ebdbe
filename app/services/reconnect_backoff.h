#pragma once
// When a phone that lost its desktop tries again: at once, then after 1, 2, 4, 8 and
// 16 seconds, then every 30 seconds for as long as it runs. Each wait is spread by up
// to a fifth either way (and never beyond 30 seconds), so phones that lost the same
// desktop do not all knock at the same moment.
#include <chrono>
#include <functional>

namespace orvane {

class ReconnectBackoff {
public:
    using Clock = std::function<qint64()>;  // milliseconds
    using Jitter = std::function<double()>; // uniform in [0, 1)
    // The wait after the first failed try; it doubles with each try up to kLongest.
    static constexpr std::chrono::milliseconds kFirstWait{1'000};
    static constexpr std::chrono::milliseconds kLongest{30'000};
    // Each wait is spread by up to this fraction of it either way.
    static constexpr double kSpread = 0.2;

    // Without arguments: the wall clock and the system's random source.
    explicit ReconnectBackoff(Clock clock = {}, Jitter jitter = {});

    // When the next try is due (clock time); each call counts one try.
    qint64 nextTryAt();
    // How long from now until then, never negative.
    std::chrono::milliseconds waitFor(qint64 dueAt) const;
    // The link is back (or the user asked to try now): the next try is at once.
    void reset() { m_tries = 0; }
    int tries() const { return m_tries; }

private:
    Clock m_clock;
    Jitter m_jitter;
    int m_tries = 0;
};

} // namespace orvane
