// Phone: coming back to the paired desktop by itself, with the token it handed us,
// whenever the link is down and for as long as the app runs.
#include "store/app_store.h"

#include "ids.h"
#include "logging.h"
#include "services/phone_client.h"
#include "services/protocol.h"
#include "store/preferences_store.h"

#include <QDebug>
#include <QSysInfo>
#include <QTimer>

namespace orvane {

namespace {
// Remembers the paired desktop and uses its token to restore a lost link. _startResuming sets the
// back-off going; its timer, a discovery or the user's request leads to _tryResume, which works
// through the known places and tokens. That ends in _onResumed, in _onResumeRefused or in another
// scheduled wait. m_resumeInFlight turns away a second call during a current attempt, and
// m_resumeRound, raised by _stopResuming, voids an attempt suspended at a co_await. Each change to
// the memory is written at once, so a restarted app has the latest token.
const QString kLinkMemoryKey = QStringLiteral("orvane.phone.link.v1");
} // namespace

void AppStore::_loadLinkMemory()
{
    if (isMac) {
        _loadResumeTokens();
        return;
    }
    const std::optional<QString> stored = m_prefs->getString(kLinkMemoryKey);
    if (!stored)
        return;
    try {
        const auto doc = parseJson(*stored);
        if (!doc)
            throw DecodeError("not JSON");
        if (doc->is_null())
            return; // it let go of its desktop
        m_linkMemory = PhoneLinkMemory::fromJson(*doc);
        desktopOs = m_linkMemory->os;
    } catch (const std::exception &e) {
        // The phone then pairs again with a code.
        qCWarning(lcStore).noquote() << "The remembered Mac is unreadable; pair again:" << e.what();
        m_linkMemory.reset();
    }
}

// The absence of a memory is stored as the text "null", which _loadLinkMemory reads as having no
// desktop.
void AppStore::_saveLinkMemory()
{
    if (m_linkMemory)
        m_prefs->setStringNow(kLinkMemoryKey, dumpJson(m_linkMemory->toJson()));
    else
        m_prefs->setStringNow(kLinkMemoryKey, QStringLiteral("null"));
}

// Letting go of a desktop clears its tokens but not its name or place, so the token decides here,
// not the memory alone.
bool AppStore::canResume() const { return !isMac && m_linkMemory && m_linkMemory->token; }

Json AppStore::_phoneDeviceObject() const
{
    Json device = Json::object();
    device["id"] = toStd(uid(QString::fromLatin1("dev")));
    device["name"] = toStd(phoneName());
    device["model"] = "Phone";
    device["os"] = toStd(QSysInfo::prettyProductName());
    device["platform"] = "phone";
    if (m_env.speaksDeckPatches)
        device[kSpeaksKey] = Json::array({kDeckPatchFeature});
    return device;
}

void AppStore::_rememberDesktop(const ConnectOutcome &outcome, const QString &host, int port,
                                const std::optional<QString> &usedToken)
{
    PhoneLinkMemory memory = m_linkMemory.value_or(PhoneLinkMemory{});
    const bool sameDesktop = m_linkMemory
        && m_linkMemory->isSameDesktop(outcome.desktopId, outcome.macAddress, outcome.macName);
    if (!sameDesktop)
        memory = PhoneLinkMemory{};
    memory.name = outcome.macName;
    if (outcome.macAddress)
        memory.macAddress = outcome.macAddress;
    if (outcome.desktopId)
        memory.desktopId = outcome.desktopId;
    if (desktopOs)
        memory.os = desktopOs;
    memory.host = host;
    memory.port = port;
    memory.paused = false;
    // A desktop that sent no token has none for us (or spent the one we had).
    memory.previousToken = usedToken;
    memory.token = outcome.resumeToken;
    // Pinned from an encrypted pairing on; a pairing in the clear pins nothing.
    memory.fingerprint = outcome.fingerprint.isEmpty() ? std::nullopt : std::optional(outcome.fingerprint);
    m_linkMemory = std::move(memory);
    _saveLinkMemory();
}

void AppStore::_startResuming()
{
    if (!canResume())
        return;
    if (m_linkMemory->paused) { // the user ended the link: it waits for "Reconnect"
        connectionStatus = ConnectionStatus::offline;
        announce();
        return;
    }
    m_backoff.reset();
    connectionStatus = ConnectionStatus::reconnecting;
    announce();
    _scheduleResume();
}

void AppStore::_scheduleResume()
{
    if (!m_resumeTimer) {
        m_resumeTimer = new QTimer(this);
        m_resumeTimer->setSingleShot(true);
        connect(m_resumeTimer, &QTimer::timeout, this, [this] { _tryResume(); });
    }
    const auto wait = m_backoff.waitFor(m_backoff.nextTryAt());
    m_nextResumeAt = _now() + qint64(wait.count());
    m_resumeTimer->start(wait);
    announce(); // the views say when the next try is
}

void AppStore::_stopResuming()
{
    ++m_resumeRound;
    m_resumeInFlight = false; // an attempt still under way ends void (its round is over)
    m_nextResumeAt.reset();
    if (m_resumeTimer)
        m_resumeTimer->stop();
}

QCoro::Task<> AppStore::_tryResume()
{
    if (m_resumeInFlight || !canResume() || !client || client->hasChannel())
        co_return;
    QPointer<AppStore> self(this);
    const quint64 round = m_resumeRound;
    m_resumeInFlight = true;
    m_nextResumeAt.reset();
    connectionStatus = ConnectionStatus::reconnecting;
    announce();
    // Where it was last, then where discovery last heard it (a new address or port).
    QList<QPair<QString, int>> places{{m_linkMemory->host, m_linkMemory->port}};
    if (foundMac && m_linkMemory->isSameDesktop(foundMac->desktopId, std::nullopt, foundMac->name))
        places.append({foundMac->host, foundMac->port});
    places.removeIf([](const auto &place) { return place.first.isEmpty(); });
    places.erase(std::unique(places.begin(), places.end()), places.end());

    bool otherIdentity = false;
    for (const auto &[host, port] : places) {
        const PhoneLinkMemory memory = *m_linkMemory;
        // A pinned desktop is met only over TLS with its certificate: the token never
        // travels in the clear, nor to another certificate.
        const LinkTrust trust = memory.fingerprint ? LinkTrust::pinnedTo(*memory.fingerprint) : LinkTrust::plain();
        const auto isOurs = [memory](const HelloMsg &hello) {
            return memory.isSameDesktop(hello.desktopId, hello.macAddress, hello.name);
        };
        // The newest token first; the one before only when the desktop refused that.
        QList<QString> tokens{*memory.token};
        if (memory.previousToken)
            tokens.append(*memory.previousToken);
        for (const QString &token : tokens) {
            const ConnectOutcome outcome = co_await client->connectAndResume(token, _phoneDeviceObject(), host, port,
                                                                             isOurs, trust);
            if (!self)
                co_return;
            if (round != m_resumeRound) { // dropped or paired anew meanwhile: this attempt is void
                m_resumeInFlight = false;
                if (outcome.ok && connectionStatus == ConnectionStatus::notPaired)
                    co_await client->disconnect();
                co_return;
            }
            if (outcome.ok) {
                m_resumeInFlight = false;
                _onResumed(outcome, host, port, token);
                co_return;
            }
            if (outcome.identityChanged)
                otherIdentity = true;
            if (outcome.error != kPairingExpired)
                break; // not reached, or not ours: the next place
            if (token == tokens.last()) {
                m_resumeInFlight = false;
                _onResumeRefused(*outcome.error);
                co_return;
            }
        }
    }
    if (client->hasChannel()) // an answer that was not ours: no half-open link stays
        co_await client->disconnect();
    if (!self)
        co_return;
    m_resumeInFlight = false;
    // Said, never taken: the phone goes on looking for the certificate it knows, so a
    // stranger repeating the desktop's id cannot make it give up either.
    if (round == m_resumeRound && otherIdentity && pairingNotice != kIdentityChanged) {
        qCWarning(lcStore).noquote() << "Another certificate where the paired Mac should be: not taken";
        pairingNotice = kIdentityChanged;
        announce();
    }
    if (round == m_resumeRound && canResume())
        _scheduleResume();
}

void AppStore::_onResumed(const ConnectOutcome &outcome, const QString &host, int port, const QString &usedToken)
{
    qCInfo(lcStore).noquote() << "Back with" << outcome.macName << "at"
                              << host + QLatin1Char(':') + QString::number(port);
    // Comes first so that the token just received is stored before views and the sync react to the
    // new link.
    _rememberDesktop(outcome, host, port, usedToken);
    m_backoff.reset();
    m_lastDiscoveredTry.clear();
    macName = outcome.macName;
    if (outcome.macAddress)
        macAddress = outcome.macAddress;
    const qint64 now = _now();
    auto record = std::find_if(devices.begin(), devices.end(),
                               [](const Device &d) { return d.platform == QLatin1String("mac"); });
    if (record == devices.end()) {
        devices.prepend(_desktopRecord(outcome, now));
    } else {
        // Updating in place keeps the record's id and pairing time.
        record->name = outcome.macName;
        record->lastSeenAt = now;
        if (outcome.macAddress)
            record->macAddress = outcome.macAddress;
    }
    pairingNotice.clear();
    connectionStatus = ConnectionStatus::connected;
    // No deck has changed yet. The desktop's decks arrive through the sync requested next and go
    // through _applyDeckSync.
    _changed(/*decksChanged=*/false);
    client->sendRequestSync();
}

// Without tokens canResume() is false, so neither the timer nor discovery starts another try. The
// rest of the memory stays, which lets a later pairing recognise the same desktop.
void AppStore::_onResumeRefused(const QString &why)
{
    qCInfo(lcStore).noquote() << "The Mac no longer knows this phone; pair again with a code";
    _stopResuming();
    if (m_linkMemory) {
        m_linkMemory->token.reset();
        m_linkMemory->previousToken.reset();
        _saveLinkMemory();
    }
    pairingNotice = why;
    connectionStatus = ConnectionStatus::notPaired;
    announce();
}

// Cuts the back-off short when the paired desktop is heard at a new place. It acts only between
// attempts, while the phone is reconnecting.
void AppStore::_resumeOnDiscovery(const FoundMac &mac)
{
    if (!canResume() || connectionStatus != ConnectionStatus::reconnecting || m_resumeInFlight)
        return;
    if (!m_linkMemory->isSameDesktop(mac.desktopId, std::nullopt, mac.name))
        return;
    const QString place = mac.host + QLatin1Char(':') + QString::number(mac.port);
    // Discovery can report one place many times. If a:7000 is remembered and b:7000 is heard
    // twice, only the first report starts a try; the second leaves the back-off alone.
    if ((mac.host == m_linkMemory->host && mac.port == m_linkMemory->port) || place == m_lastDiscoveredTry)
        return;
    // It is somewhere new: try there now rather than at the next turn of the back-off.
    m_lastDiscoveredTry = place;
    // The attempt started here schedules the next wait itself if it fails, so the pending one is
    // dropped.
    if (m_resumeTimer)
        m_resumeTimer->stop();
    _tryResume();
}

} // namespace orvane
