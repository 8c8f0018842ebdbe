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

bool ResumeTokens::isUnused(const Entry &entry, qint64 nowMs)
{
    return nowMs - entry.usedAtMs > kUnusedLifetime.count();
}

void ResumeTokens::dropUnused(qint64 nowMs)
{
    m_entries.removeIf([nowMs](const auto &entry) { return isUnused(entry.value(), nowMs); });
}

QString ResumeTokens::issue(const QString &deviceId, qint64 nowMs, bool overTls)
{
    const QString token = makeToken();
    m_entries.insert(deviceId, Entry{hashOf(token), {}, nowMs, overTls, false});
    return token;
}

std::optional<bool> ResumeTokens::issuedOverTls(const QString &token, qint64 nowMs) const
{
    const QByteArray presented = hashOf(token);
    for (const Entry &entry : m_entries) {
        if (isUnused(entry, nowMs))
            continue;
        if (sameHash(presented, entry.hash))
            return entry.overTls;
        if (sameHash(presented, entry.nextHash))
            return entry.nextOverTls;
    }
    return std::nullopt;
}

std::optional<ResumeTokens::Resumed> ResumeTokens::resume(const QString &token, qint64 nowMs, bool overTls)
{
    dropUnused(nowMs);
    const QByteArray presented = hashOf(token);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        Entry &entry = it.value();
        const bool current = sameHash(presented, entry.hash);
        if (!current && !sameHash(presented, entry.nextHash))
            continue;
        if (!current) { // it holds the newest one: the one before is spent
            entry.hash = entry.nextHash;
            entry.overTls = entry.nextOverTls;
        }
        const QString next = makeToken();
        entry.nextHash = hashOf(next);
        entry.nextOverTls = overTls;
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
    it->hash = std::exchange(it->nextHash, QByteArray());
    it->overTls = it->nextOverTls;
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
        if (it->overTls)
            entry["tls"] = true;
        if (it->nextOverTls && !it->nextHash.isEmpty())
            entry["nextTls"] = true;
        out[toStd(it.key())] = std::move(entry);
    }
    return out;
}

ResumeTokens ResumeTokens::fromJson(const Json &json)
{
    if (!json.is_object())
        throw DecodeError("resume tokens must be an object");
    constexpr qsizetype kHashBytes = 32;
    const auto hashField = [](const Json &entry, const char *key) -> std::optional<QByteArray> {
        const auto it = entry.find(key);
        if (it == entry.end())
            return QByteArray();
        if (!it->is_string() || it->get_ref<const std::string &>().size() != 2 * kHashBytes)
            return std::nullopt;
        const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(it->get<std::string>()));
        return bytes.size() == kHashBytes ? std::optional(bytes) : std::nullopt;
    };
    ResumeTokens tokens;
    for (auto it = json.begin(); it != json.end() && tokens.m_entries.size() < kMaxDevices; ++it) {
        const Json &entry = it.value();
        if (!entry.is_object())
            continue;
        const auto hash = hashField(entry, "hash");
        const auto nextHash = hashField(entry, "nextHash");
        const auto usedAt = entry.find("usedAt");
        if (!hash || hash->isEmpty() || !nextHash || usedAt == entry.end() || !usedAt->is_number_integer())
            continue;
        // A flag that does not read as true counts as over TLS: a token is never
        // weakened by a damaged note of how it was handed out.
        const auto overTls = [&entry](const char *key) {
            const auto flag = entry.find(key);
            return flag != entry.end() && !(flag->is_boolean() && !flag->get<bool>());
        };
        tokens.m_entries.insert(toQString(it.key()),
                                Entry{*hash, *nextHash, usedAt->get<qint64>(), overTls("tls"), overTls("nextTls")});
    }
    return tokens;
}

} // namespace orvane
