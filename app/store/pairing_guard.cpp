#include "store/pairing_guard.h"

#include <QRandomGenerator>

namespace orvane {

QString PairingGuard::makeCode()
{
    return QString::number(100000 + QRandomGenerator::system()->bounded(900000));
}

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
    m_recentWrong.removeIf([nowMs](qint64 t) { return nowMs - t >= 60'000; });
}

bool PairingGuard::mayTry(qint64 nowMs)
{
    forgetOlderThanAMinute(nowMs);
    return m_recentWrong.size() < kWrongTriesPerMinute;
}

bool PairingGuard::recordWrong(qint64 nowMs)
{
    m_recentWrong.append(nowMs);
    return ++m_wrongForCode >= kWrongTriesPerCode;
}

} // namespace orvane
