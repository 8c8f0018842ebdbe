#pragma once
// Slows down an address that sends resume tokens the desktop does not know. A token is
// 256 random bits, so nobody guesses one: this only keeps one host from keeping the
// desktop busy, and costs no other address anything. Each address has a budget of its
// own, ten wrong tokens a minute; past it, its resumes are answered without being
// compared until the oldest of those ten is a minute old. Nothing is shared between
// addresses, and the pairing code's budgets are not touched.
#include <QHash>
#include <QList>
#include <QString>

namespace orvane {

class WrongTokenGuard {
public:
    static constexpr int kWrongPerMinuteFromOneAddress = 10;
    // Addresses followed at once; past that, the one that spent least is forgotten.
    static constexpr int kMaxAddresses = 1024;

    bool refuses(const QString &peer, qint64 nowMs);
    // Counts a wrong token from `peer`; true when that spent the rest of its budget.
    bool recordWrong(const QString &peer, qint64 nowMs);

private:
    void forgetStale(qint64 nowMs);
    // Per address, the times of its wrong tokens in the last minute, oldest first;
    // never longer than the budget.
    QHash<QString, QList<qint64>> m_recent;
};

} // namespace orvane
