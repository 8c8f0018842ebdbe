// Desktop: resuming a pairing with a token instead of a code, the desktop's stable
// id, and forgetting a device. Tokens are kept as hashes under their own key, which
// a reader of the main document never sees.
#include "store/app_store.h"

#include "ids.h"
#include "logging.h"
#include "services/certificate_pin.h"
#include "services/discovery.h"
#include "services/mac_server.h"
#include "services/protocol.h"
#include "store/preferences_store.h"

#include <QDebug>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QSysInfo>

namespace orvane {

namespace {
const QString kResumeKey = QStringLiteral("orvane.resume.v1");

// The same for every run of this desktop (this machine, this preferences file) even
// before it was first written, so a desktop that died before saving it is still known
// by its phones; another instance on the same machine gets its own.
QString stableDesktopId(const QString &preferencesFile)
{
    QByteArray seed = QSysInfo::machineUniqueId();
    if (seed.isEmpty())
        seed = QSysInfo::machineHostName().toUtf8();
    seed.append('\n').append(preferencesFile.toUtf8());
    return QStringLiteral("mac_")
        + QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(16));
}
} // namespace

void AppStore::_loadResumeTokens()
{
    // Nothing is written here: the file on disk stays as it is until a real change
    // (which also keeps a main document that did not load from being replaced).
    if (const std::optional<QString> stored = m_prefs->getString(kResumeKey)) {
        try {
            const auto doc = parseJson(*stored);
            if (!doc || !doc->is_object())
                throw DecodeError("not a JSON object");
            m_desktopId = textOf(*doc, "desktopId", QString()).left(64);
            m_resumeTokens = ResumeTokens::fromJson(doc->contains("tokens") ? (*doc)["tokens"] : Json::object());
        } catch (const std::exception &e) {
            // Phones then pair again with a code; nothing else depends on this document.
            qCWarning(lcStore).noquote() << "Stored resume tokens are unreadable; phones will pair again:" << e.what();
            m_resumeTokens = {};
        }
    }
    if (m_desktopId.isEmpty())
        m_desktopId = stableDesktopId(m_prefs->filePath());
    QStringList known;
    for (const Device &d : devices)
        known.append(d.id);
    m_resumeTokens.keepOnly(known);
}

void AppStore::_loadIdentity()
{
    m_identity = DesktopIdentity::loadOrMake(QFileInfo(m_prefs->filePath()).absolutePath());
}

QString AppStore::verificationText() const
{
    if (isMac)
        return orvane::verificationText(m_identity.fingerprint());
    return m_linkMemory && m_linkMemory->fingerprint ? orvane::verificationText(*m_linkMemory->fingerprint) : QString();
}

void AppStore::_saveResumeTokens()
{
    Json doc = Json::object();
    doc["desktopId"] = toStd(m_desktopId);
    doc["tokens"] = m_resumeTokens.toJson();
    m_prefs->setStringNow(kResumeKey, dumpJson(doc));
}

PairOutcome AppStore::_handleResume(const QString &token, const Json &deviceObject, const QString &peer, bool encrypted)
{
    const qint64 now = _now();
    if (settings.onlyEncryptedPhones && !encrypted)
        return {kOnlyEncryptedPhones, false};
    // A token cannot be guessed, so a wrong one costs only its sender's own budget:
    // never the pairing code's, and never another address's way back.
    if (m_wrongTokens.refuses(peer, now))
        return {kTooManyWrongCodes, false};
    // A token handed out over TLS that arrives in the clear is not taken, nor spent:
    // its phone never sends it so, and whoever did learns nothing from the answer.
    if (!encrypted && m_resumeTokens.issuedOverTls(token, now).value_or(false)) {
        qCWarning(lcStore).noquote() << "A resume from" << peer
                                     << "refused: its pairing was made over an encrypted link";
        m_wrongTokens.recordWrong(peer, now);
        return {kEncryptedPairing, false};
    }
    const auto resumed = m_resumeTokens.resume(token, now, encrypted);
    const auto record = std::find_if(devices.begin(), devices.end(),
                                     [&](const Device &d) { return resumed && d.id == resumed->deviceId; });
    if (record == devices.end()) {
        if (m_wrongTokens.recordWrong(peer, now))
            qCWarning(lcStore).noquote() << "Resumes from" << peer << "refused for a minute: too many wrong tokens";
        // A token nobody holds changes nothing on disk, so a storm of them writes nothing.
        if (resumed && m_resumeTokens.forget(resumed->deviceId))
            _saveResumeTokens();
        return {kPairingExpired, false};
    }
    Device device = *record;
    device.lastSeenAt = now;
    // A phone renamed while away comes back under its new name.
    if (const auto name = optionalTextOf(deviceObject, "name"); name && !name->trimmed().isEmpty())
        device.name = name->trimmed();
    device = device.bounded();
    device.encrypted = encrypted;
    devices.erase(record);
    devices.prepend(device); // the most recently paired phone leads, as after "pair"
    qCInfo(lcStore).noquote() << "Resumed the pairing of" << device.name;
    connectionStatus = ConnectionStatus::connected;
    _changed(/*decksChanged=*/false);
    _saveResumeTokens(); // the next token must outlive a crash right after this answer
    return PairOutcome{std::nullopt, true, resumed->token, device.id};
}

void AppStore::_renameDevice(const QString &deviceId, const QString &name)
{
    for (Device &d : devices) {
        if (d.id != deviceId)
            continue;
        Device renamed = d;
        renamed.name = name;
        renamed = renamed.bounded();
        if (renamed.name == d.name)
            return;
        qCInfo(lcStore).noquote() << d.name << "is now called" << renamed.name;
        d = renamed;
        _changed(/*decksChanged=*/false);
        return;
    }
}

void AppStore::_onTokenHeld(const QString &deviceId)
{
    if (m_resumeTokens.confirm(deviceId))
        _saveResumeTokens();
}

void AppStore::forgetDevice(const QString &id)
{
    const QString deviceId = id; // `id` may live in `devices` itself
    const qsizetype removed = devices.removeIf([&](const Device &d) { return d.id == deviceId; });
    if (isMac) {
        if (m_resumeTokens.forget(deviceId))
            _saveResumeTokens();
        if (server)
            server->closeDevice(deviceId);
    }
    if (!removed)
        return;
    if (isMac && (!server || server->pairedPeerAddresses().isEmpty()))
        connectionStatus = devices.isEmpty() ? ConnectionStatus::notPaired : ConnectionStatus::offline;
    _changed(/*decksChanged=*/false);
    flushPendingSave();
}

} // namespace orvane
