// The phone's side of the link: pairing, the desktop's pushes, re-checking,
// dropping the link and waking the desktop. Coming back by itself: store_phone_resume.cpp.
#include "store/app_store.h"

#include "ids.h"
#include "logging.h"
#include "models/bounded_text.h"
#include "services/discovery.h"
#include "services/phone_client.h"
#include "services/protocol.h"
#include "services/wake_on_lan.h"
#include "store/tile_picture.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <QSysInfo>
#include <QCoro/QCoroTimer>

namespace orvane {

namespace {
constexpr qsizetype kPhoneNameLimit = 64;
// How long after its last datagram the remembered desktop counts as awake.
constexpr std::chrono::milliseconds kDesktopHeardFor{3000};

// A phone's model as its device tree names it ("PINE64 PinePhone"); none elsewhere.
std::optional<QString> deviceTreeModel()
{
    QFile file(QStringLiteral("/proc/device-tree/model"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString model = QString::fromUtf8(file.read(256));
    model.remove(QChar(0));
    return model;
}

// "mobian" → "Mobian", "my-phone.local" → "My Phone"; "localhost" gives nothing.
QString readableHostName(QString host)
{
    host = host.section(QLatin1Char('.'), 0, 0);
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return {};
    QStringList pieces = host.split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    for (QString &piece : pieces)
        piece[0] = piece[0].toUpper();
    return pieces.join(QLatin1Char(' '));
}
} // namespace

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
    desktopOs = hello.os;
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
        // Values are merged, so keys beyond the bound are not taken even one message at a time.
        if (!liveData.contains(it.key()) && liveData.size() >= kMaxLiveValues)
            continue;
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
    if (m_linkMemory && m_linkMemory->isSameDesktop(mac.desktopId, std::nullopt, mac.name)) {
        m_desktopHeardAt = _now();
        if (!m_heardTimer) {
            m_heardTimer = new QTimer(this);
            m_heardTimer->setSingleShot(true);
            // A coarse timer may fire 5 % early, while the desktop still counts as
            // heard; nothing would then tell the views that it has gone quiet.
            m_heardTimer->setTimerType(Qt::PreciseTimer);
            connect(m_heardTimer, &QTimer::timeout, this, &AppStore::announce);
        }
        // A little over the advertiser's second, so one lost datagram changes nothing.
        m_heardTimer->start(kDesktopHeardFor + std::chrono::milliseconds(50));
    }
    announce();
    _resumeOnDiscovery(mac);
}

void AppStore::clearLinkProblem()
{
    if (!linkProblem)
        return;
    linkProblem.reset();
    announce();
}

DiscoverySight AppStore::discoverySight(const QString &host) const
{
    DiscoverySight sight;
    sight.listening = m_discoveryListeningSince > 0 && browser && browser->boundPort() != 0;
    sight.listeningMs = sight.listening ? _now() - m_discoveryListeningSince : 0;
    sight.heardAny = foundMac.has_value();
    if (foundMac && foundMac->host == host) {
        sight.heardName = foundMac->name;
        sight.heardPort = foundMac->port;
    }
    return sight;
}

bool AppStore::desktopAwake() const
{
    if (client && client->hasChannel() && connectionStatus == ConnectionStatus::connected)
        return true;
    return m_desktopHeardAt && _now() - *m_desktopHeardAt < qint64(kDesktopHeardFor.count());
}

void AppStore::_applyDeckSync(const Json &decksJson, const QString &active, qsizetype decksLeftOut,
                              qsizetype tilesLeftOut, const QString &digest)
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
    for (Deck &deck : received) {
        deck.name = boundedText(deck.name, kMaxNameLength);
        for (Tile &tile : deck.tiles)
            tile.label = boundedText(tile.label, kMaxNameLength);
    }
    const qsizetype picturesLeftOut = dropPicturesBeyond(received);
    if (decksLeftOut || tilesLeftOut || picturesLeftOut)
        qCWarning(lcStore).noquote()
            << QString::fromLatin1("deckSync past the phone's bounds: left out %1 decks, %2 tiles, %3 pictures")
                   .arg(decksLeftOut)
                   .arg(tilesLeftOut)
                   .arg(picturesLeftOut);
    m_decksDigest = digest;
    _takeDecks(std::move(received), active);
}

namespace {
const Tile *firstTileWithId(const Deck &deck, const QString &id)
{
    for (const Tile &tile : deck.tiles)
        if (tile.id == id)
            return &tile;
    return nullptr;
}

// The decks a patch makes of the decks the phone holds; throws when it names a deck or
// a tile the phone does not hold, or brings one that does not decode. Kept within the
// bounds of a whole sync: a deck keeps the tiles its slots show, and pictures past the
// total a phone keeps are left out (a tile named many times is not copied many times).
QList<Deck> patchedDecks(const QList<Deck> &held, const Json &patch)
{
    qsizetype pictureBytes = 0;
    const auto bounded = [&pictureBytes](Tile tile) {
        const auto picture = tile.actionConfig.find(kCustomImageKey);
        if (picture != tile.actionConfig.end() && picture->is_string()) {
            const auto size = qsizetype(picture->get_ref<const std::string &>().size());
            pictureBytes += size;
            if (size > TilePictureLimits::kMaxSentBase64Bytes || pictureBytes > TilePictureLimits::kMaxKeptBase64Bytes)
                tile.actionConfig.erase(picture);
        }
        return tile;
    };
    const auto heldDeck = [&held](const QString &id) -> const Deck * {
        for (const Deck &deck : held)
            if (deck.id == id)
                return &deck;
        return nullptr;
    };
    QList<Deck> next;
    next.reserve(qsizetype(patch.size()));
    for (const Json &entry : patch) {
        if (entry.is_string()) {
            const Deck *kept = heldDeck(toQString(entry.get<std::string>()));
            if (!kept)
                throw DecodeError("it names a deck the phone does not hold");
            for (const Tile &tile : kept->tiles)
                if (const auto picture = tile.actionConfig.find(kCustomImageKey);
                    picture != tile.actionConfig.end() && picture->is_string())
                    pictureBytes += qsizetype(picture->get_ref<const std::string &>().size());
            next.append(*kept); // shares the tiles: nothing is copied
            continue;
        }
        Json header = Json::object();
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "tiles")
                header[it.key()] = it.value();
        Deck deck = Deck::fromJson(header);
        deck.name = boundedText(deck.name, kMaxNameLength);
        const Deck *before = heldDeck(deck.id);
        bool taken[kDeckSlots] = {};
        for (const Json &item : entry["tiles"]) {
            const Tile *kept = nullptr;
            std::optional<Tile> sent;
            if (item.is_string()) {
                kept = before ? firstTileWithId(*before, toQString(item.get<std::string>())) : nullptr;
                if (!kept)
                    throw DecodeError("it names a tile the phone does not hold");
            } else {
                sent = Tile::fromJson(item);
                sent->label = boundedText(sent->label, kMaxNameLength);
            }
            const qint64 slot = kept ? kept->position : sent->position;
            if (slot < 0 || slot >= kDeckSlots || std::exchange(taken[slot], true))
                continue; // no slot shows it
            deck.tiles.append(bounded(kept ? *kept : std::move(*sent)));
        }
        next.append(std::move(deck));
    }
    return next;
}
} // namespace

void AppStore::_applyDeckPatch(const DeckPatchMsg &patch)
{
    // A patch applies to the decks it was made from; after one lost or out of turn
    // the phone asks for the whole decks again.
    const auto resync = [this](const QString &why) {
        qCInfo(lcStore).noquote() << QString::fromLatin1("deckPatch not applied (%1): asking for the decks").arg(why);
        m_decksDigest.clear();
        if (client)
            client->sendRequestSync();
    };
    if (m_decksDigest.isEmpty() || patch.base != m_decksDigest) {
        resync(QString::fromLatin1("made for other decks"));
        return;
    }
    QList<Deck> next;
    try {
        next = patchedDecks(decks, patch.decks);
    } catch (const std::exception &e) {
        resync(boundedText(QString::fromUtf8(e.what())));
        return;
    }
    m_decksDigest = patch.digest;
    _takeDecks(std::move(next), patch.activeDeckId);
}

void AppStore::_takeDecks(QList<Deck> received, const QString &active)
{
    _putPicturesBack(received);
    // The page on screen is the user's: a sync (one follows every change on the
    // desktop) never swipes it away. The desktop's choice counts only when the
    // phone's own deck is gone; pages otherwise move on a swipe or "forceDeck".
    const bool ownDeckKept = std::any_of(received.cbegin(), received.cend(),
                                         [&](const Deck &d) { return d.id == activeDeckId; });
    const QString nextActive = ownDeckKept || active.isEmpty() ? activeDeckId : active;
    // Most syncs bring what the phone already has: those change nothing, announce
    // nothing and write nothing (the document on disk already says the same).
    if (received == decks && nextActive == activeDeckId)
        return;
    decks = std::move(received);
    activeDeckId = nextActive;
    announce();
    startSaveInBackground();
}

void AppStore::_putPicturesBack(QList<Deck> &list)
{
    QSet<QString> missing;
    qsizetype putBack = 0; // one cached picture named by many tiles is kept within the total too
    const auto anyNamed = [&list] {
        for (const Deck &deck : std::as_const(list))
            for (const Tile &tile : deck.tiles)
                if (pictureHashOf(tile))
                    return true;
        return false;
    };
    if (!anyNamed())
        return; // nothing to write: the decks' storage stays shared
    if (!m_picturesSeeded) {
        // The pictures the phone holds from before (a sync of whole pictures, or a
        // start from its saved decks) are in the cache the first time one is named.
        m_picturesSeeded = true;
        for (const Deck &deck : std::as_const(decks))
            for (const Tile &tile : deck.tiles)
                if (const auto picture = tile.actionConfig.find(kCustomImageKey);
                    picture != tile.actionConfig.end() && picture->is_string())
                    m_pictures.insert(pictureHash(picture->get_ref<const std::string &>()),
                                      picture->get<std::string>());
    }
    for (Deck &deck : list) {
        for (Tile &tile : deck.tiles) {
            const std::optional<QString> hash = pictureHashOf(tile);
            if (!hash)
                continue;
            if (const std::string *picture = m_pictures.find(*hash)) {
                putBack += qsizetype(picture->size());
                if (putBack <= TilePictureLimits::kMaxKeptBase64Bytes)
                    putPictureBack(tile, *picture);
            } else {
                missing.insert(*hash);
            }
        }
    }
    for (const QString &hash : std::as_const(missing)) {
        if (!client || m_picturesAsked.size() >= PictureCache::kMaxPictures || m_picturesAsked.contains(hash))
            continue;
        m_picturesAsked.insert(hash);
        client->_send(Msg::getPicture(hash));
    }
}

void AppStore::_takePicture(PictureMsg picture)
{
    if (!m_picturesAsked.remove(picture.hash) || !picture.base64)
        return; // not asked for, or the desktop no longer has it (a newer sync names another)
    // The desktop is untrusted too: a picture is kept only within the bounds of one
    // sent picture, and only under its own hash.
    if (qsizetype(picture.base64->size()) > TilePictureLimits::kMaxSentBase64Bytes
        || pictureHash(*picture.base64) != picture.hash) {
        qCWarning(lcStore).noquote() << QString::fromLatin1("Picture from the desktop does not match its hash");
        return;
    }
    m_pictures.insert(picture.hash, *picture.base64);
    bool changed = false;
    for (Deck &deck : decks) {
        for (Tile &tile : deck.tiles) {
            if (pictureHashOf(tile) == picture.hash) {
                putPictureBack(tile, *picture.base64);
                changed = true;
            }
        }
    }
    if (!changed)
        return;
    announce();
    startSaveInBackground();
}

void AppStore::_onPhoneDisconnected()
{
    // Answers still awaited are lost with the link; the next one starts from a whole sync.
    m_picturesAsked.clear();
    m_decksDigest.clear();
    if (m_resumeInFlight)
        return; // a resume attempt's own link: the attempt decides what follows
    if (connectionStatus == ConnectionStatus::connected) {
        if (canResume() && !linkPaused()) {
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

    linkProblem.reset();
    const LinkTrust trust = fingerprint ? LinkTrust::pinnedTo(*fingerprint) : LinkTrust::firstUse();
    const ConnectOutcome outcome = co_await client->connectAndPair(code, _phoneDeviceObject(), host, port, trust);
    if (!self)
        co_return PairOutcome{outcome.error, outcome.ok};
    if (!outcome.ok) {
        connectionStatus = ConnectionStatus::failed;
        if (outcome.failure != LinkFailure::None)
            linkProblem = classifyLinkProblem(outcome.failure, host, port, discoverySight(host), outcome.failureDetail);
        announce();
        co_return PairOutcome{outcome.error, false};
    }
    // Paired at an address given by hand while discovery heard nothing: the network
    // keeps the announcements away, which is worth knowing next time.
    linkProblem = silentDiscoveryNote(outcome.macName, host, port, discoverySight(host));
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
        if (m_linkMemory->paused) { // asked back: it comes back by itself again from now on
            m_linkMemory->paused = false;
            _saveLinkMemory();
        }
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
    // The link ends, the pairing stays: the phone waits to be asked back.
    _stopResuming();
    if (canResume() && !m_linkMemory->paused) {
        m_linkMemory->paused = true;
        _saveLinkMemory();
    }
    if (client)
        co_await client->disconnect();
    if (!self)
        co_return;
    connectionStatus = canResume() ? ConnectionStatus::offline : ConnectionStatus::notPaired;
    announce();
}

QCoro::Task<> AppStore::forgetDesktop()
{
    QPointer<AppStore> self(this);
    _stopResuming();
    if (m_linkMemory) {
        m_linkMemory.reset();
        _saveLinkMemory();
    }
    m_desktopHeardAt.reset();
    if (client)
        co_await client->disconnect();
    if (!self)
        co_return;
    // Nothing of it is kept: not its name, not its address to wake it by.
    devices.removeIf([](const Device &d) { return d.platform == QLatin1String("mac"); });
    macAddress.reset();
    desktopOs.reset();
    macName = foundMac ? foundMac->name : QStringLiteral("Mac");
    pairingNotice.clear();
    connectionStatus = ConnectionStatus::notPaired;
    _changed(/*decksChanged=*/false);
}

QString AppStore::phoneName() const
{
    const QString chosen = settings.phoneName.trimmed();
    return chosen.isEmpty() || chosen == kDefaultPhoneName ? ownDeviceName() : chosen;
}

QString AppStore::ownDeviceName() const
{
    const auto model = m_env.deviceModel ? m_env.deviceModel() : deviceTreeModel();
    if (model && !model->trimmed().isEmpty())
        return model->trimmed().left(kPhoneNameLimit);
    const auto host = m_env.hostName ? m_env.hostName() : std::optional<QString>(QSysInfo::machineHostName());
    const QString name = host ? readableHostName(*host) : QString();
    return name.isEmpty() ? QStringLiteral("Phone") : name.left(kPhoneNameLimit);
}

void AppStore::renamePhone(const QString &name)
{
    const QString chosen = name.trimmed().left(kPhoneNameLimit);
    const QString stored = chosen.isEmpty() || chosen == ownDeviceName() ? kDefaultPhoneName : chosen;
    if (stored == settings.phoneName)
        return;
    settings.phoneName = stored;
    _changed(/*decksChanged=*/false);
    if (client && client->hasChannel() && connectionStatus == ConnectionStatus::connected)
        client->_send(Msg::renameDevice(phoneName()));
}

void AppStore::setFeedback(std::optional<bool> sound, std::optional<bool> haptics)
{
    const Settings before = settings;
    settings.soundFeedback = sound.value_or(settings.soundFeedback);
    settings.hapticFeedback = haptics.value_or(settings.hapticFeedback);
    if (settings != before)
        _changed(/*decksChanged=*/false);
}

QCoro::Task<> AppStore::wakeMac()
{
    if (macAddress && !macAddress->isEmpty())
        sendWakeOnLan(*macAddress);
    co_return;
}

} // namespace orvane
