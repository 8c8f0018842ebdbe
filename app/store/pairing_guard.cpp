/*
 * Limits guessing of the pairing code with two tallies of wrong tries, one for the current code
 * and one for the last minute. A try goes through refusal first, then sameCode, and a mismatch
 * into recordWrong; once that returns true, newCode has to follow.
 */
#include "store/pairing_guard.h"

#include <QRandomGenerator>
#include <algorithm>

namespace orvane {

// The draw is 0 to 899999, so codes run from 100000 to 999999.
QString PairingGuard::makeCode() { return QString::number(100000 + QRandomGenerator::system()->bounded(900000)); }

bool PairingGuard::sameCode(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Length is not secret (always six digits); the content comparison does not stop early.
    unsigned diff = unsigned(x.size() ^ y.size());
    const qsizetype n = qMin(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i)
        diff |= unsigned(uchar(x[i]) ^ uchar(y[i]));
    return diff == 0;
}

void PairingGuard::forgetOlderThanAMinute(qint64 nowMs)
{
    m_recentWrong.removeIf([nowMs](const Wrong &w) { return nowMs - w.atMs >= 60'000; });
}

PairingGuard::Refusal PairingGuard::refusal(const QString &peer, qint64 nowMs)
{
    forgetOlderThanAMinute(nowMs);
    // Tested before the minute, so a peer over both budgets gets `code`.
    if (m_wrongForCode.count(peer) >= kWrongPerCodeFromOneAddress || m_wrongForCode.size() >= kWrongPerCode)
        return Refusal::code;
    const auto fromPeer = std::count_if(m_recentWrong.cbegin(), m_recentWrong.cend(),
                                        [&peer](const Wrong &w) { return w.peer == peer; });
    if (fromPeer >= kWrongPerMinuteFromOneAddress || m_recentWrong.size() >= kWrongPerMinute)
        return Refusal::minute;
    return Refusal::none;
}

bool PairingGuard::recordWrong(const QString &peer, qint64 nowMs)
{
    m_recentWrong.append(Wrong{nowMs, peer});
    m_wrongForCode.append(peer);
    // The twentieth entry returns true but stays counted, so refusal answers `code` to every peer
    // until newCode.
    return m_wrongForCode.size() >= kWrongPerCode;
}

} // namespace orvane
