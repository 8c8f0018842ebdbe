#pragma once
// Guards the pairing code against guessing: a code is retired after five wrong
// tries, and no more than ten wrong tries are taken per minute across all
// connections. Codes are compared in constant time.
#include <QList>
#include <QString>

namespace orvane {

class PairingGuard {
public:
    static constexpr int kWrongTriesPerCode = 5;
    static constexpr int kWrongTriesPerMinute = 10;

    // A fresh six-digit code (never a leading 0) from the system's secure random source.
    static QString makeCode();
    static bool sameCode(const QString &a, const QString &b);

    // False while the minute's budget of wrong tries is spent.
    bool mayTry(qint64 nowMs);
    // Counts a wrong try; true when the current code must be retired.
    bool recordWrong(qint64 nowMs);
    // A new code starts with a clean count.
    void newCode() { m_wrongForCode = 0; }

private:
    void forgetOlderThanAMinute(qint64 nowMs);
    int m_wrongForCode = 0;
    QList<qint64> m_recentWrong;
};

} // namespace orvane
