#include "store/wrong_token_guard.h"

#include <algorithm>

namespace orvane {

namespace {
constexpr qint64 kMinuteMs = 60'000;

void dropOlderThanAMinute(QList<qint64> &times, qint64 nowMs)
{
    times.removeIf([nowMs](qint64 at) { return nowMs - at >= kMinuteMs; });
}
} // namespace

bool WrongTokenGuard::refuses(const QString &peer, qint64 nowMs)
{
    const auto it = m_recent.find(peer);
    if (it == m_recent.end())
        return false;
    dropOlderThanAMinute(*it, nowMs);
    return it->size() >= kWrongPerMinuteFromOneAddress;
}

bool WrongTokenGuard::recordWrong(const QString &peer, qint64 nowMs)
{
    QList<qint64> &times = m_recent[peer];
    dropOlderThanAMinute(times, nowMs);
    if (times.size() >= kWrongPerMinuteFromOneAddress) // refused ones are not compared, so not counted
        return false;
    times.append(nowMs);
    if (m_recent.size() > kMaxAddresses)
        forgetStale(nowMs);
    return m_recent.value(peer).size() == kWrongPerMinuteFromOneAddress;
}

void WrongTokenGuard::forgetStale(qint64 nowMs)
{
    for (auto it = m_recent.begin(); it != m_recent.end();) {
        dropOlderThanAMinute(*it, nowMs);
        it = it->isEmpty() ? m_recent.erase(it) : std::next(it);
    }
    // The one with the least spent goes first (of those, the quietest): forgetting an
    // address gives it its budget back.
    while (m_recent.size() > kMaxAddresses) {
        const auto least = std::min_element(m_recent.begin(), m_recent.end(), [](const auto &a, const auto &b) {
            return a.size() != b.size() ? a.size() < b.size() : a.last() < b.last();
        });
        m_recent.erase(least);
    }
}

} // namespace orvane
