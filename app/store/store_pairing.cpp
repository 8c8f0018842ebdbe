// Pairing codes on the desktop and the check of a phone's code.
#include "store/app_store.h"

#include "ids.h"
#include "logging.h"
#include "services/actions/command_set.h"
#include "services/certificate_pin.h"
#include "services/protocol.h"

#include <QDebug>

namespace orvane {

namespace {
const QString kNoActiveCode = QStringLiteral("No active code on the Mac.");
const QString kCodeExpired = QStringLiteral("That code expired.");
const QString kCodeMismatch = QStringLiteral("Code didn\u2019t match.");
const QString kReplacedAfterWrongCodes = QStringLiteral("Someone entered wrong codes; here is a new one.");
constexpr std::chrono::seconds kLanAddressRecheck{5};
} // namespace

PairingCode AppStore::_newPairingCode()
{
    PairingCode code{PairingGuard::makeCode(), _now() + qint64(m_env.pairingLifetime.count())};
    pairing = code;
    m_pairingGuard.newCode();
    if (pairingTimer)
        pairingTimer->deleteLater();
    pairingTimer = new QTimer(this);
    pairingTimer->setSingleShot(true);
    // Precise: a coarse timer may fire seconds early, and a renewed code would then
    // replace one the phone is still typing.
    pairingTimer->setTimerType(Qt::PreciseTimer);
    connect(pairingTimer, &QTimer::timeout, this, &AppStore::_onPairingCodeExpired);
    pairingTimer->start(m_env.pairingLifetime);
    return code;
}

PairingCode AppStore::generatePairingCode()
{
    const PairingCode code = _newPairingCode();
    pairingNotice.clear();
    if (m_renewingPairingViews > 0)
        m_renewCodesUntil = _now() + qint64(m_env.pairingRenewal.count());
    announce();
    return code;
}

// Most people install the phone app first and come back to an expired code: an open
// window replaces it, a code at a time with the same guessing budgets, for a while.
void AppStore::_onPairingCodeExpired()
{
    if (m_renewingPairingViews > 0 && pairing && _now() < m_renewCodesUntil) {
        _newPairingCode();
        pairingNotice.clear();
    }
    // Otherwise only a redraw: views compare expiresAt with the clock and show "expired".
    announce();
}

// While someone is looking at a pairing code, the address in its QR code follows
// the network: a laptop that joins Wi-Fi after start-up gets a usable code.
void AppStore::openPairingView(bool renewsCodes)
{
    if (renewsCodes && isMac) {
        ++m_renewingPairingViews;
        m_renewCodesUntil = _now() + qint64(m_env.pairingRenewal.count());
        // A code that expired while nobody looked is replaced as the view opens.
        if (pairing && pairing->expiresAt <= _now()) {
            _newPairingCode();
            pairingNotice.clear();
            announce();
        }
    }
    if (++m_pairingViews > 1 || !isMac)
        return;
    refreshLanAddress();
    if (!m_lanAddressTimer) {
        m_lanAddressTimer = new QTimer(this);
        connect(m_lanAddressTimer, &QTimer::timeout, this, &AppStore::refreshLanAddress);
    }
    m_lanAddressTimer->start(kLanAddressRecheck);
}

void AppStore::closePairingView(bool renewsCodes)
{
    if (renewsCodes)
        m_renewingPairingViews = qMax(0, m_renewingPairingViews - 1);
    m_pairingViews = qMax(0, m_pairingViews - 1);
    if (m_pairingViews == 0 && m_lanAddressTimer)
        m_lanAddressTimer->stop();
}

void AppStore::refreshLanAddress()
{
    std::optional<QString> address = m_env.lanAddress ? m_env.lanAddress() : tools()->ipv4Address();
    if (address && address->isEmpty())
        address.reset();
    if (address == wifiIp)
        return;
    wifiIp = address;
    announce();
}

QString AppStore::pairingPayload() const
{
    if (!pairing)
        return {};
    QString payload = QStringLiteral("orvane://pair?host=") + wifiIp.value_or(QString()) + QStringLiteral("&port=")
        + QString::number(serverPort) + QStringLiteral("&code=") + pairing->code;
    // A phone that knows "fp" accepts only this certificate; others ignore it.
    if (!m_identity.isNull())
        payload += QStringLiteral("&fp=") + fingerprintText(m_identity.fingerprint());
    return payload;
}

void AppStore::setOnlyEncryptedPhones(bool on)
{
    if (settings.onlyEncryptedPhones == on)
        return;
    settings.onlyEncryptedPhones = on;
    _changed(/*decksChanged=*/false);
}

std::optional<QString> AppStore::_pairingRefusal(const QString &peer, qint64 now)
{
    // An address past its budget is not compared at all, so it learns nothing and
    // spends nothing of what the other addresses have left.
    switch (m_pairingGuard.refusal(peer, now)) {
    case PairingGuard::Refusal::none: return std::nullopt;
    case PairingGuard::Refusal::code:
        qCWarning(lcStore).noquote() << "Pairing attempt refused: too many wrong codes for this code from" << peer;
        return kTooManyWrongCodes;
    case PairingGuard::Refusal::minute:
        qCWarning(lcStore).noquote() << "Pairing attempt refused: too many wrong codes in the last minute";
        return kTooManyWrongCodes;
    }
    return std::nullopt;
}

void AppStore::_countWrongTry(const QString &peer, qint64 now)
{
    if (!m_pairingGuard.recordWrong(peer, now) || !pairing)
        return;
    // Guessing is cut off: this code is spent. Whoever is showing it gets a new one.
    qCWarning(lcStore).noquote() << "Pairing code retired after too many wrong codes";
    pairing.reset();
    pairingNotice.clear();
    if (m_pairingViews > 0) {
        _newPairingCode();
        pairingNotice = kReplacedAfterWrongCodes;
        Q_EMIT pairingCodeReplaced();
    }
    announce();
}

PairOutcome AppStore::_handlePair(const QString &code, const Json &device, const QString &peer, bool encrypted)
{
    const qint64 now = _now();
    if (settings.onlyEncryptedPhones && !encrypted)
        return {kOnlyEncryptedPhones, false};
    if (!pairing)
        return {kNoActiveCode, false};
    if (auto refused = _pairingRefusal(peer, now))
        return {refused, false};
    if (!PairingGuard::sameCode(code.trimmed(), pairing->code)) {
        _countWrongTry(peer, now);
        return {kCodeMismatch, false};
    }
    // Only the code that was shown hears that it expired: any other was just wrong.
    if (pairing->expiresAt < now)
        return {kCodeExpired, false};

    const QString id = uid(QStringLiteral("dev"));
    // Whatever the phone says of itself is kept cut to size.
    const Device record = Device{.id = id,
                                 .name = deviceName(device),
                                 .platform = devicePlatform(device),
                                 .trusted = true,
                                 .pairedAt = now,
                                 .lastSeenAt = now,
                                 .model = optionalTextOf(device, "model"),
                                 .os = optionalTextOf(device, "os"),
                                 .macAddress = std::nullopt,
                                 .encrypted = encrypted}
                              .bounded();
    // The same phone paired again replaces its record, and its older link goes with it.
    QStringList replaced;
    devices.removeIf([&](const Device &d) {
        const bool same = d.name == record.name && d.platform == record.platform;
        if (same)
            replaced.append(d.id);
        return same;
    });
    devices.prepend(record);
    for (const QString &old : std::as_const(replaced))
        if (server)
            server->closeDevice(old);
    // The phone comes back with this token instead of a new code; a record it
    // replaced takes its token along.
    const QString token = m_resumeTokens.issue(id, now, encrypted);
    QStringList known;
    for (const Device &d : devices)
        known.append(d.id);
    m_resumeTokens.keepOnly(known);
    pairing.reset(); // a code pairs one phone only
    pairingNotice.clear();
    connectionStatus = ConnectionStatus::connected;
    _changed(/*decksChanged=*/false);
    // The record and its token reach the disk together, now: a desktop that dies
    // right after must still know the phone when it comes back.
    flushPendingSave();
    _saveResumeTokens();
    Q_EMIT phonePaired(id);
    return {std::nullopt, true, token, id};
}

} // namespace orvane
