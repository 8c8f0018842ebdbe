#pragma once
// Guards the pairing code against guessing. Wrong codes are budgeted per address and
// overall: five per code and ten a minute from one address, twenty per code and sixty
// a minute from everyone. An address past its own budget is answered without its code
// being compared, so it cannot spend what the others have left. Twenty wrong codes
// retire the code: a guess within one code's life wins at most 20 in 900,000 times.
// Codes are compared in constant time.
#include <QList>
#include <QString>

namespace orvane {

class PairingGuard {
public:
    static constexpr int kWrongPerCodeFromOneAddress = 5;
    static constexpr int kWrongPerMinuteFromOneAddress = 10;
    static constexpr int kWrongPerCode = 20;
    static constexpr int kWrongPerMinute = 60;

    // A fresh six-digit code (never a leading 0) from the system's secure random source.
    static QString makeCode();
    static bool sameCode(const QString &a, const QString &b);

    enum class Refusal { none, code, minute };
    // Whether a try from `peer` is compared at all: `code` while the peer has spent its
    // share of the current code, `minute` while its or everyone's minute is spent.
    Refusal refusal(const QString &peer, qint64 nowMs);
    // Counts a wrong try from `peer`; true when the current code must be retired.
    bool recordWrong(const QString &peer, qint64 nowMs);
    // A new code starts with clean per-code counts; the minute's count carries on.
    void newCode() { m_wrongForCode.clear(); }

private:
    struct Wrong {
        qint64 atMs;
        QString peer;
    };
    void forgetOlderThanAMinute(qint64 nowMs);
    // Both stay short: nothing is counted past the overall budgets.
    QList<QString> m_wrongForCode; // the peer of each wrong try at the current code
    QList<Wrong> m_recentWrong;    // the last minute's wrong tries
};

} // namespace orvane
