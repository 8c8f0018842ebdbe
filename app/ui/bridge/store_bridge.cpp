#include "ui/bridge/store_bridge.h"

#include "logging.h"
#include "store/app_store.h"
#include "ui/bridge/deck_list_model.h"
#include "ui/bridge/device_list_model.h"
#include "ui/bridge/first_run_gate.h"
#include "ui/bridge/process_store.h"
#include "ui/bridge/slot_list_model.h"
#include "ui/tiles/tile_image_cache.h"
#include "ui/tiles/tile_image_tracker.h"

#include <QDebug>

namespace orvane::ui {

namespace {

std::optional<Tile> findTile(const AppStore &store, const QString &tileId)
{
    if (const Deck *active = store.findActiveDeck()) {
        for (const Tile &t : active->tiles)
            if (t.id == tileId)
                return t;
    }
    for (const Deck &d : store.decks)
        for (const Tile &t : d.tiles)
            if (t.id == tileId)
                return t;
    return std::nullopt;
}

QCoro::Task<> runAndReport(QPointer<StoreBridge> bridge, QPointer<AppStore> store, Tile tile)
{
    const ActionOutcome outcome = co_await store->runTile(tile);
    if (bridge)
        Q_EMIT bridge->runFinished(tile.id, outcome.message, runOutcomeFrom(outcome.status));
}

QCoro::Task<> awaitQuietly(QCoro::Task<> task, const char *what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QString::fromLatin1(what) + QString::fromLatin1(" failed: ")
                + QString::fromUtf8(e.what());
    }
}

} // namespace

StoreBridge::StoreBridge(AppStore *store, QObject *parent)
    : QObject(parent), m_store(store), m_decks(new DeckListModel(store, this)), m_slots(new SlotListModel(store, this)),
      m_devices(new DeviceListModel(store, this)),
      m_images(new TileImageTracker(store, TileImageCache::forProcess(), this))
{
    if (m_store) {
        connect(m_store, &AppStore::changed, this, &StoreBridge::refresh);
        connect(m_store, &AppStore::readyChanged, this, &StoreBridge::refresh);
        connect(m_store, &AppStore::phonePaired, this, &StoreBridge::phonePaired);
    }
    refresh();
}

StoreBridge::~StoreBridge() = default;

void StoreBridge::setStore(AppStore *store) { setProcessStore(store); }
AppStore *StoreBridge::store() { return processStore(); }

StoreBridge *StoreBridge::create(QQmlEngine *, QJSEngine *) { return new StoreBridge(processStore()); }

QString StoreBridge::linkSecurityText(const AppStore &s)
{
    if (s.isMac || s.connectionStatus != ConnectionStatus::connected)
        return {};
    if (!s.linkEncrypted())
        return QStringLiteral("Not encrypted");
    return QStringLiteral("Encrypted \u00B7 ") + s.verificationText();
}

void StoreBridge::refresh()
{
    State next;
    if (m_store) {
        const AppStore &s = *m_store;
        next.ready = s.ready;
        next.isMac = s.isMac;
        next.gate = firstRunGate(&s);
        next.connectionStatus = s.connectionStatus;
        next.macName = s.macName;
        next.pairingCode = s.pairing ? s.pairing->code : QString();
        next.pairingExpiresAt = s.pairing ? s.pairing->expiresAt : 0;
        // A QR code without a host would send the phone nowhere: none until it is known.
        next.pairingPayload = s.wifiIp ? s.pairingPayload() : QString();
        next.pairingNotice = s.pairingNotice;
        next.hasSeenOnboarding = s.settings.hasSeenOnboarding;
        next.hasDevices = !s.devices.isEmpty();
        next.firstDeviceName = s.devices.isEmpty() ? QString() : s.devices.first().name;
        if (const Deck *active = s.findActiveDeck()) {
            next.activeDeckId = active->id;
            next.activeDeckName = active->name;
            next.activeDeckTheme = active->theme;
        }
        next.followFrontAppNote = s.followFrontAppNote();
        next.serverPort = s.serverPort;
        next.wifiIp = s.wifiIp.value_or(QString());
        next.isSharingScreen = s.isSharingScreen;
        next.isViewingScreen = s.isViewingScreen;
        next.soundFeedback = s.settings.soundFeedback;
        next.hapticFeedback = s.settings.hapticFeedback;
        if (!s.isMac) {
            next.phoneName = s.phoneName();
            next.holdsPairing = s.canResume();
            next.linkPaused = s.linkPaused();
            next.resumeTrying = s.resumeTrying();
            next.nextResumeAt = s.nextResumeAt().value_or(0);
            next.canWakeDesktop = s.macAddress && !s.macAddress->isEmpty() && !s.desktopAwake();
        }
        // Before any desktop said what it is, one heard on the network may have.
        const std::optional<QString> os = s.desktopOs ? s.desktopOs : s.foundMac ? s.foundMac->os : std::nullopt;
        next.words = ui::desktopWords(os, s.macName);
        next.verificationText = s.verificationText();
        next.linkSecurityText = linkSecurityText(s);
        next.verificationPending = s.verificationPending;
        next.onlyEncryptedPhones = s.settings.onlyEncryptedPhones;
    }
    if (next == m_state)
        return;
    m_state = next;
    Q_EMIT stateChanged();
}

QString StoreBridge::addDeck(const QString &name)
{
    QString id;
    designChange("addDeck", QString(), [&](AppStore &s) { id = s.addDeck(name).id; });
    return id;
}

void StoreBridge::renameDeck(const QString &deckId, const QString &name)
{
    designChange("renameDeck", "name:" + deckId, [&](AppStore &s) { s.renameDeck(deckId, name); });
}

void StoreBridge::deleteDeck(const QString &deckId)
{
    designChange("deleteDeck", QString(), [&](AppStore &s) { s.deleteDeck(deckId); });
}

void StoreBridge::setActiveDeck(const QString &deckId)
{
    guarded("setActiveDeck", [&](AppStore &s) {
        if (s.activeDeckId != deckId)
            s.setActiveDeck(deckId);
    });
}

void StoreBridge::updateDeckTheme(const QString &deckId, const QString &theme)
{
    designChange("updateDeckTheme", QString(), [&](AppStore &s) { s.updateDeckTheme(deckId, theme); });
}

void StoreBridge::updateDeckTargetApp(const QString &deckId, const QString &app)
{
    designChange("updateDeckTargetApp", QString(), [&](AppStore &s) {
        s.updateDeckTargetApp(deckId, app.isEmpty() ? std::nullopt : std::optional<QString>(app));
    });
}

void StoreBridge::deleteTile(const QString &deckId, const QString &tileId)
{
    designChange("deleteTile", QString(), [&](AppStore &s) { s.deleteTile(deckId, tileId); });
}

void StoreBridge::completeOnboarding()
{
    guarded("updateSettings", [&](AppStore &s) { s.updateSettings(true); });
}

void StoreBridge::generatePairingCode()
{
    guarded("generatePairingCode", [&](AppStore &s) { s.generatePairingCode(); });
}

void StoreBridge::setUpDecksFirst()
{
    guarded("setUpDecksFirst", [&](AppStore &s) { s.setUpDecksFirst(); });
}

void StoreBridge::pairingViewOpened()
{
    if (m_store)
        m_store->openPairingView(/*renewsCodes=*/true);
}

void StoreBridge::pairingViewClosed()
{
    if (m_store)
        m_store->closePairingView(/*renewsCodes=*/true);
}

void StoreBridge::runTile(const QString &tileId)
{
    guarded("runTile", [&](AppStore &s) {
        const auto tile = findTile(s, tileId);
        if (!tile) {
            qCWarning(lcUi).noquote() << "runTile refused: unknown tile " + tileId;
            return;
        }
        runAndReport(this, &s, *tile);
    });
}

void StoreBridge::reconnectPhone()
{
    guarded("reconnectPhone", [&](AppStore &s) { awaitQuietly(s.reconnectPhone(), "reconnectPhone"); });
}

void StoreBridge::disconnectPhone()
{
    guarded("disconnectPhone", [&](AppStore &s) { awaitQuietly(s.disconnectPhone(), "disconnectPhone"); });
}

void StoreBridge::forgetDesktop()
{
    guarded("forgetDesktop", [&](AppStore &s) { awaitQuietly(s.forgetDesktop(), "forgetDesktop"); });
}

void StoreBridge::wakeDesktop()
{
    guarded("wakeMac", [&](AppStore &s) { awaitQuietly(s.wakeMac(), "wakeMac"); });
}

void StoreBridge::renamePhone(const QString &name)
{
    guarded("renamePhone", [&](AppStore &s) { s.renamePhone(name); });
}

void StoreBridge::setSoundFeedback(bool on)
{
    guarded("updateSettings", [&](AppStore &s) { s.setFeedback(on, std::nullopt); });
}

void StoreBridge::setHapticFeedback(bool on)
{
    guarded("updateSettings", [&](AppStore &s) { s.setFeedback(std::nullopt, on); });
}

void StoreBridge::openScreenShare()
{
    guarded("requestScreenShare", [&](AppStore &s) {
        if (!s.isViewingScreen)
            s.requestScreenShare();
    });
}

void StoreBridge::setOnlyEncryptedPhones(bool on)
{
    guarded("setOnlyEncryptedPhones", [&](AppStore &s) { s.setOnlyEncryptedPhones(on); });
}

void StoreBridge::confirmVerification()
{
    guarded("confirmVerification", [&](AppStore &s) { s.confirmVerification(); });
}

void StoreBridge::forgetDevice(const QString &deviceId)
{
    guarded("forgetDevice", [&](AppStore &s) { s.forgetDevice(deviceId); });
}

} // namespace orvane::ui
