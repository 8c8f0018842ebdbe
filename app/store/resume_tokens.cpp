/*
 * Issues, rotates and stores resume tokens, holding up to two hashes per device. issue starts an
 * entry with one hash, resume adds the hash of a successor, and confirm or a resume with that
 * successor retires the older one. Times come from the caller in milliseconds, and toJson and
 * fromJson carry the entries across restarts.
 */
#include "store/resume_tokens.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace orvane {

QString ResumeTokens::makeToken()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // Filled as eight 32-bit words, so the byte count must stay a multiple of four. The 32 bytes
    // become 43 characters of text.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray ResumeTokens::hashOf(const QString &token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

bool ResumeTokens::sameHash(const QByteArray &a, const QByteArray &b)
{
    // Two empty hashes do not count as equal, so an entry without a nextHash cannot be matched
    // through it.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= unsigned(uchar(a[i]) ^ uchar(b[i]));
    return diff == 0;
}

void ResumeTokens::dropUnused(qint64 nowMs)
{
    m_entries.removeIf([nowMs](const auto &entry) { return nowMs - entry.value().usedAtMs > kUnusedLifetime.count(); });
}

QString ResumeTokens::issue(const QString &deviceId, qint64 nowMs)
{
    const QString token = makeToken();
    // Replaces the whole entry, so both the device's earlier token and any unconfirmed successor
    // stop working.
    m_entries.insert(deviceId, Entry{hashOf(token), {}, nowMs});
    return token;
}

std::optional<ResumeTokens::Resumed> ResumeTokens::resume(const QString &token, qint64 nowMs)
{
    // Runs before the search, so an expired token finds no entry to match.
    dropUnused(nowMs);
    const QByteArray presented = hashOf(token);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        Entry &entry = it.value();
        const bool current = sameHash(presented, entry.hash);
        if (!current && !sameHash(presented, entry.nextHash))
            continue;
        // Example: a phone holding A resumes and is sent B. If it resumes with A again, C replaces
        // B and A still works; if it resumes with C, C moves into hash, A stops working and D is
        // handed out.
        if (!current) // it holds the newest one: the one before is spent
            entry.hash = entry.nextHash;
        const QString next = makeToken();
        entry.nextHash = hashOf(next);
        entry.usedAtMs = nowMs;
        return Resumed{it.key(), next};
    }
    return std::nullopt;
}

bool ResumeTokens::confirm(const QString &deviceId)
{
    auto it = m_entries.find(deviceId);
    if (it == m_entries.end() || it->nextHash.isEmpty())
        return false;
    // Emptying nextHash makes a second confirm return false, until another resume hands out a
    // token.
    it->hash = std::exchange(it->nextHash, QByteArray());
    return true;
}

bool ResumeTokens::forget(const QString &deviceId) { return m_entries.remove(deviceId) > 0; }

bool ResumeTokens::keepOnly(const QStringList &deviceIds)
{
    return m_entries.removeIf([&deviceIds](const auto &entry) { return !deviceIds.contains(entry.key()); }) > 0;
}

Json ResumeTokens::toJson() const
{
    Json out = Json::object();
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        Json entry = Json::object();
        entry["hash"] = it->hash.toHex().toStdString();
        if (!it->nextHash.isEmpty())
            entry["nextHash"] = it->nextHash.toHex().toStdString();
        entry["usedAt"] = it->usedAtMs;
        out[toStd(it.key())] = std::move(entry);
    }
    return out;
}

ResumeTokens ResumeTokens::fromJson(const Json &json)
{
    if (!json.is_object())
        throw DecodeError("resume tokens must be an object");
    constexpr qsizetype kHashBytes = 32;
    // Three outcomes: an absent key gives an empty array, a malformed value gives nullopt, and a
    // good one its 32 bytes. That lets the loop below accept a missing nextHash but reject a
    // broken one.
    const auto hashField = [](const Json &entry, const char *key) -> std::optional<QByteArray> {
        const auto it = entry.find(key);
        if (it == entry.end())
            return QByteArray();
        if (!it->is_string() || it->get_ref<const std::string &>().size() != 2 * kHashBytes)
            return std::nullopt;
        const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(it->get<std::string>()));
        // fromHex skips characters that are not hex digits, so 64 characters with a stray one
        // decode to fewer bytes and are refused here.
        return bytes.size() == kHashBytes ? std::optional(bytes) : std::nullopt;
    };
    ResumeTokens tokens;
    // The cap counts accepted entries, so skipped ones do not use it up.
    for (auto it = json.begin(); it != json.end() && tokens.m_entries.size() < kMaxDevices; ++it) {
        const Json &entry = it.value();
        if (!entry.is_object())
            continue;
        const auto hash = hashField(entry, "hash");
        const auto nextHash = hashField(entry, "nextHash");
        const auto usedAt = entry.find("usedAt");
        if (!hash || hash->isEmpty() || !nextHash || usedAt == entry.end() || !usedAt->is_number_integer())
            continue;
        tokens.m_entries.insert(toQString(it.key()), Entry{*hash, *nextHash, usedAt->get<qint64>()});
    }
    return tokens;
}

} // namespace orvane
