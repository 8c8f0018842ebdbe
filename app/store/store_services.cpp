// Start-up of the store, the desktop's services and the two-second poll, disposal.
#include "store/app_store.h"

#include "ids.h"
#include "logging.h"
#include "models/bool_text.h"
#include "services/actions/action_executor.h"
#include "services/actions/command_set.h"
#include "services/actions/system_process_runner.h"
#include "services/burst_pacer.h"
#include "services/discovery.h"
#include "services/mac_server.h"
#include "services/phone_client.h"
#include "services/protocol.h"
#include "store/preferences_store.h"

#include <QDebug>

namespace orvane {

// Tools supplied through the environment win; otherwise one set is made on first use and kept.
// Coroutines hold their own shared pointer to it, so the set outlasts a store destroyed during a
// command.
std::shared_ptr<CommandSet> AppStore::tools()
{
    if (!m_env.tools)
        m_env.tools = makeCommandSet(std::make_shared<SystemProcessRunner>());
    return m_env.tools;
}

QCoro::Task<> AppStore::_init()
{
    QPointer<AppStore> self(this);
    try {
        co_await _load();
    } catch (const std::exception &e) {
        // Whatever still escapes the load must not keep the services down.
        qCWarning(lcStore).noquote() << QString::fromLatin1("Error loading prefs: ") + QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    _loadLinkMemory();
    if (isMac) {
        desktopOs = tools()->name();
        _loadIdentity();
        executor = new ActionExecutor(
            tools(), [this](ActionType type) { return _permitKind(type); }, this);
        _startPlugins();
        if (m_env.startServices) {
            co_await _startMacServices();
            if (!self)
                co_return;
            co_await refreshDisplays();
            if (!self)
                co_return;
        }
    } else {
        _makePhoneServices();
        if (m_env.startServices) {
            try {
                co_await browser->start();
                m_discoveryListeningSince = _now();
            } catch (const std::exception &) {
                // Without discovery the phone pairs by typed address or QR code.
            }
            if (!self)
                co_return;
        }
    }
    ready = true;
    Q_EMIT readyChanged();
    announce();
    if (!isMac && m_env.startServices)
        _startResuming(); // a phone paired before comes back by itself
}

QCoro::Task<> AppStore::_startMacServices()
{
    QPointer<AppStore> self(this);
    if (auto address = co_await tools()->hardwareAddress(); self && address)
        macAddress = address;
    if (!self)
        co_return;

    MacServer::Callbacks callbacks;
    callbacks.onPair = [this](const QString &code, const Json &device, const LinkPeer &peer) {
        return _handlePair(code, device, peer.address, peer.encrypted);
    };
    callbacks.onResume = [this](const QString &token, const Json &device, const LinkPeer &peer) {
        return _handleResume(token, device, peer.address, peer.encrypted);
    };
    callbacks.onTokenHeld = [this](const QString &deviceId) { _onTokenHeld(deviceId); };
    callbacks.onRenamed = [this](const QString &deviceId, const QString &name) { _renameDevice(deviceId, name); };
    callbacks.onConnectionChanged = [this](bool connected, std::optional<QString>) {
        if (connected)
            connectionStatus = ConnectionStatus::connected;
        else
            connectionStatus = devices.isEmpty() ? ConnectionStatus::notPaired : ConnectionStatus::offline;
        announce();
    };
    server = new MacServer(settings.macName, macAddress, callbacks, m_env.linkPorts, {}, this);
    server->setDesktopId(m_desktopId);
    server->setDesktopOs(tools()->name());
    server->setWebDeckLooks(m_env.webDeckLooks);
    if (!m_identity.isNull())
        server->setTls(m_identity.serverConfiguration());
    server->setDecksSource({[this] { return deckSyncText(); },
                            [this] { return m_decksForPhones.texts(decks, activeDeckId); },
                            [this] { return liveData.isEmpty() ? QString() : dumpJson(Msg::liveData(liveData)); }});
    _registerDesktopMessages();
    m_deckSyncPacer = new BurstPacer(
        kDeckSyncInterval,
        [this] {
            if (server)
                server->broadcastDecks();
        },
        this);
    connect(server, &MacServer::pairedPeersChanged, this, [this] {
        _updateStreamViewers();
        Q_EMIT pairedPeersChanged();
    });

    try {
        serverPort = co_await server->start();
        if (!self)
            co_return;
        qCInfo(lcStore).noquote() << QString::fromLatin1("Link server listening on port %1").arg(serverPort);
        advertiser = new DiscoveryAdvertiser(settings.macName, serverPort, m_env.discoveryPort, std::chrono::seconds(1),
                                             this);
        advertiser->desktopId = m_desktopId;
        advertiser->os = tools()->name();
        co_await advertiser->start();
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        qCWarning(lcStore).noquote() << QString::fromLatin1("Mac server failed: ") + QString::fromUtf8(e.what());
        delete advertiser;
        advertiser = nullptr;
        delete server;
        server = nullptr;
    }

    refreshLanAddress();

    delete pollTimer;
    pollTimer = new QTimer(this);
    connect(pollTimer, &QTimer::timeout, this, [this] { _pollActiveApp(); });
    pollTimer->start(m_env.pollInterval);
    announce();
}

// With no phone connected there is nobody to show the values to, so no system commands are run.
// The front app is handled first and the readings follow, one after the other.
QCoro::Task<> AppStore::_pollActiveApp()
{
    if (!isMac || !server || !server->hasClients())
        co_return;
    QPointer<AppStore> self(this);
    co_await _followFrontApp();
    if (self)
        co_await _refreshLiveData();
}

QString AppStore::followFrontAppNote() const
{
    if (!executor || executor->tools().canTellFrontApp())
        return {};
    return QStringLiteral("Following the front application is not available on this desktop");
}

QCoro::Task<> AppStore::_followFrontApp()
{
    std::shared_ptr<CommandSet> commands = tools();
    if (!commands->canTellFrontApp()) {
        // Said once, and only when a deck would follow: never a silent no-op.
        static bool told = false;
        const bool targeted = std::any_of(decks.cbegin(), decks.cend(), [](const Deck &d) { return d.targetApp; });
        if (targeted && !std::exchange(told, true))
            qCInfo(lcStore).noquote() << followFrontAppNote();
        co_return;
    }
    QPointer<AppStore> self(this);
    const QString front = co_await commands->frontmostApp();
    if (!self || front.isEmpty() || front == lastFrontApp)
        co_return;
    lastFrontApp = front;
    // The front application's other names (an app id's installed Name, say) count too.
    const QStringList names = commands->namesOfApp(front);
    for (const Deck &deck : decks) {
        if (!deck.targetApp || !names.contains(deck.targetApp->trimmed(), Qt::CaseInsensitive))
            continue;
        if (deck.id != activeDeckId) {
            activeDeckId = deck.id;
            if (server)
                server->broadcast(dumpJson(Msg::forceDeck(deck.id)));
            announce();
            startSaveInBackground();
        }
        break;
    }
}

// A reading that is not available adds no value, so its key keeps the last known one in the map.
QCoro::Task<> AppStore::_refreshLiveData()
{
    std::shared_ptr<CommandSet> commands = tools();
    QPointer<AppStore> self(this);
    QList<QPair<QString, QString>> values;
    if (auto battery = co_await commands->batteryText())
        values.append({QString::fromLatin1("statBattery"), *battery});
    if (!self)
        co_return;
    if (auto cpu = co_await commands->cpuLoadText())
        values.append({QString::fromLatin1("statCpu"), *cpu});
    if (!self)
        co_return;
    // Stored in the executor's state so that _toggleStates below reports a mute made outside this
    // app too.
    if (auto muted = co_await commands->microphoneMuted(); self && muted && executor)
        executor->env().micMuted = *muted;
    if (!self)
        co_return;
    values.append(_toggleStates());

    // One message goes out if at least one value differs. When only the processor text has
    // changed, the phones get a single broadcast that still holds the whole map; when nothing has
    // changed, they get none.
    bool anyChange = false;
    for (const auto &[key, value] : values) {
        auto it = liveData.constFind(key);
        if (it == liveData.constEnd() || *it != value) {
            liveData.insert(key, value);
            anyChange = true;
        }
    }
    if (anyChange)
        broadcastLiveData();
}

QList<QPair<QString, QString>> AppStore::_toggleStates() const
{
    const MacEnv env = executor ? executor->env() : MacEnv{.micMuted = false, .cameraOn = false, .recording = false};
    QList<QPair<QString, QString>> states;
    for (ActionType type : allActionTypes())
        if (isToggleKind(type))
            states.append({actionTypeName(type), boolText(env.isOn(type))});
    return states;
}

// The timers go first so that no tick reaches a store being taken down, and the disposed mark is
// set before the links are closed.
AppStore::~AppStore()
{
    delete pairingTimer;
    pairingTimer = nullptr;
    delete pollTimer;
    pollTimer = nullptr;
    m_disposed = true;
    if (server)
        server->closeNow(); // phones get a close frame; the server object goes with the store
    if (advertiser)
        advertiser->stop();
    if (browser)
        browser->stop();
    delete client; // closes its channel without telling the store
    client = nullptr;
    // The order matters: the pending save first hands its data to the preferences, and the flush
    // after it covers that data too.
    flushPendingSave();
    m_prefs->flush();
}

} // namespace orvane
