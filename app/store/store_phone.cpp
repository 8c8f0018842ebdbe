// The phone's side of the link: pairing, the desktop's pushes, re-checking,
// dropping the link and waking the desktop. Coming back by itself: store_phone_resume.cpp.
#include "store/app_store.h"

#include "ids.h"
#include "logging.h"
#include "services/discovery.h"
#include "services/phone_client.h"
#include "services/protocol.h"
#include "services/wake_on_lan.h"

#include <QDebug>
#include <algorithm>
#include <QSysInfo>
#include <QCoro/QCoroTimer>

namespace orvane {

void AppStore::_makePhoneServices()
{
    client = new PhoneClient(m_env.phoneTimeouts, this);
    connect(client, &PhoneClient::disconnected, this, [this] { _onPhoneDisconnected(); });
    _registerPhoneMessages();
    browser = new DiscoveryBrowser([this](FoundMac mac) { onFound(mac); }, m_env.discoveryPort, this);
}

void AppStore::_onHello(const HelloMsg &hello)
{
    macName = hello.name;
    if (hello.macAddress)
        macAddress = hello.macAddress;
    announce();
}

void AppStore::_onForceDeck(const QString &deckId)
{
    if (deckId == activeDeckId || !findDeck(deckId))
        return;
    activeDeckId = deckId;
    announce();
    startSaveInBackground();
}

void AppStore::_onLiveData(const QMap<QString, QString> &data)
{
    bool anyChange = false;
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (liveData.value(it.key()) != it.value() || !liveData.contains(it.key())) {
            liveData.insert(it.key(), it.value());
            anyChange = true;
        }
    }
    if (anyChange)
        announce();
}

void AppStore::onFound(const FoundMac &mac)
{
    foundMac = mac;
    // The name shown is the paired desktop's, not whichever other one spoke up.
    if (!m_linkMemory || m_linkMemory->isSameDesktop(mac.desktopId, std::nullopt, mac.name))
        macName = mac.name;
    announce();
    _resumeOnDiscovery(mac);
}

void AppStore::_applyDeckSync(const Json &decksJson, const QString &active)
{
    QList<Deck> received;
    received.reserve(qsizetype(decksJson.size()));
    try {
        for (const Json &d : decksJson)
            received.append(Deck::fromJson(d));
    } catch (const std::exception &e) {
        qCWarning(lcStore).noquote() << QString::fromLatin1("deckSync parse error: ") + QString::fromUtf8(e.what());
        return;
    }
    // The page on screen is the user's: a sync (one follows every change on the
    // desktop) never swipes it away. The desktop's choice counts only when the
    // phone's own deck is gone; pages otherwise move on a swipe or "forceDeck".
    const bool ownDeckKept = std::any_of(received.cbegin(), received.cend(),
                                         [&](const Deck &d) { return d.id == activeDeckId; });
    const QString nextActive = ownDeckKept || active.isEmpty() ? activeDeckId : active;
    // The desktop sends every deck after each of its changes and runs, so most syncs
    // bring what the phone already has: those change nothing, announce nothing and
    // write nothing (the document on disk already says the same).
    if (received == decks && nextActive == activeDeckId)
        return;
    decks = std::move(received);
    activeDeckId = nextActive;
    announce();
    startSaveInBackground();
}

void AppStore::_onPhoneDisconnected()
{
    if (m_resumeInFlight)
        return; // a resume attempt's own link: the attempt decides what follows
    if (connectionStatus == ConnectionStatus::connected) {
        if (canResume()) {
            _startResuming();
            return;
        }
        connectionStatus = ConnectionStatus::offline;
    }
    announce();
}

Device AppStore::_desktopRecord(const ConnectOutcome &outcome, qint64 now)
{
    return Device{.id = uid(QString::fromLatin1("dev")),
                  .name = outcome.macName,
                  .platform = QString::fromLatin1("mac"),
                  .trusted = true,
                  .pairedAt = now,
                  .lastSeenAt = now,
                  .model = std::nullopt,
                  .os = std::nullopt,
                  .macAddress = outcome.macAddress};
}

QCoro::Task<PairOutcome> AppStore::submitPairing(QString code, QString host, int port,
                                                 std::optional<QByteArray> fingerprint)
{
    QPointer<AppStore> self(this);
    _stopResuming(); // a code wins over a resume still trying
    connectionStatus = ConnectionStatus::pairing;
    announce();

    const LinkTrust trust = fingerprint ? LinkTrust::pinnedTo(*fingerprint) : LinkTrust::firstUse();
    const ConnectOutcome outcome = co_await client->connectAndPair(code, _phoneDeviceObject(), host, port, trust);
    if (!self)
        co_return PairOutcome{outcome.error, outcome.ok};
    if (!outcome.ok) {
        connectionStatus = ConnectionStatus::failed;
        announce();
        co_return PairOutcome{outcome.error, false};
    }
    _rememberDesktop(outcome, host, port, std::nullopt);
    // A certificate met on first use is trusted once a person saw both screens agree.
    verificationPending = !fingerprint && !outcome.fingerprint.isEmpty();
    pairingNotice.clear();
    macName = outcome.macName;
    if (outcome.macAddress)
        macAddress = outcome.macAddress;
    devices = {_desktopRecord(outcome, _now())};
    connectionStatus = ConnectionStatus::connected;
    _changed();
    client->sendRequestSync();
    co_return PairOutcome{std::nullopt, true};
}

QCoro::Task<> AppStore::reconnectPhone()
{
    if (canResume() && client && !client->hasChannel()) {
        m_backoff.reset(); // the user asks: try now, and soon again after that
        m_lastDiscoveredTry.clear();
        if (m_resumeTimer)
            m_resumeTimer->stop();
        co_await _tryResume();
        co_return;
    }
    if (!foundMac)
        co_return;
    QPointer<AppStore> self(this);
    connectionStatus = ConnectionStatus::reconnecting;
    announce();
    co_await QCoro::sleepFor(std::chrono::milliseconds(600));
    if (!self)
        co_return;
    connectionStatus = client && client->hasChannel() ? ConnectionStatus::connected : ConnectionStatus::notPaired;
    announce();
}

bool AppStore::linkEncrypted() const
{
    return !isMac && client && client->hasChannel() && !client->channelFingerprint().isEmpty();
}

void AppStore::confirmVerification()
{
    if (!verificationPending)
        return;
    verificationPending = false;
    announce();
}

QCoro::Task<> AppStore::disconnectPhone()
{
    QPointer<AppStore> self(this);
    verificationPending = false;
    // The user let go of this desktop: the phone no longer comes back by itself.
    _stopResuming();
    if (m_linkMemory && m_linkMemory->token) {
        m_linkMemory->token.reset();
        m_linkMemory->previousToken.reset();
        _saveLinkMemory();
    }
    if (client)
        co_await client->disconnect();
    if (!self)
        co_return;
    connectionStatus = ConnectionStatus::notPaired;
    announce();
}

QCoro::Task<> AppStore::wakeMac()
{
    if (macAddress && !macAddress->isEmpty())
        sendWakeOnLan(*macAddress);
    co_return;
}

} // namespace orvane
