#pragma once
// The desktop's resume tokens: a paired phone comes back with its token instead of a
// new code. Only each token's SHA-256 is kept, per device record, never the token.
//
// A token is good for one resume, which hands out the next one. Until the phone shows
// it holds that next one (it sends something on the resumed link, or resumes with
// it), the token it came with still works: an answer lost with the link must not
// strand the phone. A token unused for kUnusedLifetime stops working.
//
// Each token remembers whether it was handed out over TLS: such a token is good only
// over TLS again (one seen in the clear could have been read by anyone on the way).
#include "models/json.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace orvane {

class ResumeTokens {
public:
    static constexpr std::chrono::milliseconds kUnusedLifetime = std::chrono::hours(24 * 30);
    // Beyond any real number of paired phones; a stored document holding more is cut.
    static constexpr int kMaxDevices = 256;

    // 32 bytes from the system's secure random source, base64url without padding.
    static QString makeToken();

    // A new token for a device that just paired, replacing whatever it held.
    QString issue(const QString &deviceId, qint64 nowMs, bool overTls = false);

    struct Resumed {
        QString deviceId;
        QString token; // the device's next token
    };
    // The device `token` belongs to and its next token (handed out over TLS when
    // `overTls`); none for a token that is unknown, rotated out or unused for too long.
    std::optional<Resumed> resume(const QString &token, qint64 nowMs, bool overTls = false);
    // Whether a token that resume() would take was handed out over TLS; none for one it
    // would not take. Spends nothing.
    std::optional<bool> issuedOverTls(const QString &token, qint64 nowMs) const;
    // The device holds its newest token: the one before stops working. False when
    // there was nothing to settle.
    bool confirm(const QString &deviceId);
    bool forget(const QString &deviceId);
    // Drops the tokens of devices not in the list (records forgotten or replaced).
    bool keepOnly(const QStringList &deviceIds);
    bool contains(const QString &deviceId) const { return m_entries.contains(deviceId); }

    Json toJson() const;
    // Entries that do not decode are skipped; throws DecodeError when it is not an object.
    static ResumeTokens fromJson(const Json &json);

private:
    struct Entry {
        QByteArray hash;     // of the token the device holds for sure
        QByteArray nextHash; // of the token last handed out, until the device shows it has it
        qint64 usedAtMs = 0;
        bool overTls = false;     // `hash`'s token was handed out over TLS
        bool nextOverTls = false; // and `nextHash`'s
    };
    static QByteArray hashOf(const QString &token);
    static bool sameHash(const QByteArray &a, const QByteArray &b);
    void dropUnused(qint64 nowMs);
    static bool isUnused(const Entry &entry, qint64 nowMs);

    QHash<QString, Entry> m_entries;
};

} // namespace orvane
