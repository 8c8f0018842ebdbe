#pragma once
// The one central state object of a process (desktop or phone): decks, devices,
// activity, permissions, settings, link state and the running services. Every
// change of stored data goes through its operations and ends in the change flow:
// announce, save, and on the desktop send the decks to the paired phones.
#include "models/action_result.h"
#include "models/connection_status.h"
#include "models/deck.h"
#include "models/device.h"
#include "models/outcomes.h"
#include "models/settings.h"
#include "models/tile_run_state.h"
#include "store/activity_log.h"
#include "store/decks_for_phones.h"
#include "store/decks_text_cache.h"
#include "store/pairing_guard.h"
#include "store/picture_cache.h"
#include "store/permissions.h"
#include "store/phone_link_memory.h"
#include "store/resume_tokens.h"
#include "store/wrong_token_guard.h"
#include "services/desktop_identity.h"
#include "services/discovery.h"
#include "services/mac_server.h"
#include "services/phone_client.h"
#include "services/protocol.h"
#include "services/reconnect_backoff.h"
#include "services/screen_capture_service.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

namespace channels {
class ChannelMessenger;
}
class ActionExecutor;
class BurstPacer;
class CommandSet;
class DiscoveryAdvertiser;
class DiscoveryBrowser;
class MacServer;
class PhoneClient;
class PreferencesStore;
class ScreenCaptureService;
namespace plugins {
class PluginHost;
struct PluginLimits;
struct PluginLiveState;
} // namespace plugins

// What a store needs from its surroundings; tests replace parts of it.
struct AppStoreEnvironment {
    PreferencesStore *prefs = nullptr;                // null: the default file
    std::shared_ptr<CommandSet> tools;                // null: chosen by ORVANE_TOOLS / the OS
    std::function<std::optional<QString>()> hostName; // null: the system's host name
    // Phone: the device's model ("PINE64 PinePhone"); null: the device tree's, if any.
    std::function<std::optional<QString>()> deviceModel;
    std::function<std::optional<QString>()> lanAddress; // null: the command set's default-route IPv4
    QList<quint16> linkPorts = {kLinkPort, 0};
    quint16 discoveryPort = configuredDiscoveryPort(); // ORVANE_DISCOVERY_PORT, else kDiscoveryPort
    std::chrono::milliseconds pollInterval = std::chrono::seconds(2);
    std::chrono::milliseconds pairingLifetime = std::chrono::seconds(90);
    // How long an open pairing view on screen gets a new code by itself when one expires.
    std::chrono::milliseconds pairingRenewal = std::chrono::minutes(10);
    PhoneClientTimeouts phoneTimeouts;
    channels::ChannelMessenger *messenger = nullptr; // null: the process's messenger
    bool startServices = true;                       // false: load only, no server/advertiser/browser/poll
    bool speaksDeckPatches = true;                   // phone: false pairs as a phone that knows whole "deckSync"s only
    // The browser deck's /deck/looks.json (ui::webDeckLooksJson()); empty: the page
    // draws the default look.
    QByteArray webDeckLooks;
    // Desktop: the plugins' time limit, output bounds and back-off (null: the defaults).
    std::shared_ptr<plugins::PluginLimits> pluginLimits;
};

class AppStore : public QObject {
    Q_OBJECT
public:
    explicit AppStore(bool desktopSide, AppStoreEnvironment environment = {}, QObject *parent = nullptr);
    ~AppStore() override;

    // ---- fields ----
    const bool isMac;
    QList<Deck> decks;
    QString activeDeckId;
    QList<Device> devices;
    QList<ActionResult> activity;
    PermissionMap permissions;
    Settings settings;
    ConnectionStatus connectionStatus = ConnectionStatus::notPaired;
    std::optional<PairingCode> pairing;
    // Why the current code replaced the one before; empty when the user asked for it.
    QString pairingNotice;
    QMap<QString, TileRunState> tileStates; // by tile id; a tile not in it is idle
    QMap<QString, QString> liveData;
    QString macName = QStringLiteral("Mac");
    std::optional<QString> wifiIp;
    std::optional<QString> macAddress;
    int serverPort = kLinkPort;
    std::optional<FoundMac> foundMac; // phone: the last desktop heard by discovery
    // Phone: why the last pairing attempt could not open the link, or, after one that
    // paired at a typed address while discovery heard nothing, that note; none otherwise.
    std::optional<LinkProblem> linkProblem;
    // The desktop's system ("mac", "linux"): on the desktop its command set's, on the
    // phone what the paired desktop said in "hello" (none before it said).
    std::optional<QString> desktopOs;
    bool ready = false;
    bool isSharingScreen = false;
    int shareCapture = 0; // the host's number for the capture the share runs on
    bool isViewingScreen = false;
    int screenSharePort = kScreenSharePort;
    bool screenShareTls = false; // phone: the announced stream answers TLS too
    QVariantList displays;
    std::optional<int> selectedDisplayId;
    std::optional<QString> lastFrontApp;

    MacServer *server = nullptr;
    DiscoveryAdvertiser *advertiser = nullptr;
    ActionExecutor *executor = nullptr;
    plugins::PluginHost *plugins = nullptr; // desktop
    PhoneClient *client = nullptr;
    DiscoveryBrowser *browser = nullptr;
    QTimer *pairingTimer = nullptr;
    QTimer *pollTimer = nullptr;
    ScreenCaptureService screenCapture;

    // ---- queries ----
    std::optional<Deck> activeDeck() const;
    static QList<Tile> sortedTiles(const Deck &deck);
    const Deck *findDeck(const QString &deckId) const;
    // The deck activeDeck() gives, in place: the views read it on every change, and a
    // copy would copy its tiles' images too. Null without decks.
    const Deck *findActiveDeck() const
    {
        const Deck *found = findDeck(activeDeckId);
        return found || decks.isEmpty() ? found : &decks.first();
    }
    PreferencesStore &prefs() { return *m_prefs; }
    const AppStoreEnvironment &environment() const { return m_env; }
    // Resolves once `ready` turns true.
    QCoro::Task<> whenReady();

    // ---- deck and tile operations (throw std::invalid_argument for an unknown deck id) ----
    Deck addDeck(const QString &name);
    void deleteDeck(const QString &deckId);
    void renameDeck(const QString &deckId, const QString &name);
    void setActiveDeck(const QString &deckId);
    void updateDeckTheme(const QString &deckId, const QString &theme);
    void updateDeckTargetApp(const QString &deckId, const std::optional<QString> &app);
    void addTile(const QString &deckId, Tile tile);
    void updateTile(const QString &deckId, const Tile &tile);
    void deleteTile(const QString &deckId, const QString &tileId);
    void updateSettings(std::optional<bool> hasSeenOnboarding = std::nullopt);
    // Desktop: the welcome screen's "Set up decks first" opens the designer before a
    // phone is paired, also at later starts.
    bool decksBeforePairing() const;
    void setUpDecksFirst();
    // Puts back decks kept earlier (the designer's undo); an active id that names no
    // deck falls to the first.
    void restoreDecks(const QList<Deck> &kept, const QString &keptActiveDeckId);

    // ---- change flow ----
    void announce();
    // `decksChanged` false: only devices, settings or permissions changed, so phones
    // need no new "deckSync" (the decks' text is re-encoded only if they changed).
    void _changed(bool decksChanged = true);
    // The "deckSync" message for the current decks, encoded once per change.
    const QString &deckSyncText() const;

    // ---- persistence ----
    QCoro::Task<> _load();
    QCoro::Task<> _save();
    // Writes a change-flow save that is still waiting (quit, disposal).
    void flushPendingSave();
    static PermissionMap _defaultPerms() { return defaultPermissions(); }
    static QString _cleanMacName(const QString &hostName);

    // ---- start-up and the desktop's services ----
    QCoro::Task<> _init();
    QCoro::Task<> _startMacServices();
    // Every two seconds while a phone is connected: the deck follows the application
    // in front, and live values go to the phones.
    QCoro::Task<> _pollActiveApp();
    // What the desktop says where a deck has a target application but this desktop does
    // not tell which application is in front (GNOME); "" where decks can follow it.
    QString followFrontAppNote() const;
    void broadcastLiveData();
    std::shared_ptr<CommandSet> tools();

    // ---- pairing (desktop) ----
    PairingCode generatePairingCode();
    // "orvane://pair?host=…&port=…&code=…&fp=…" for the current code, or empty without
    // one; "fp" is the desktop's certificate fingerprint (none without an identity).
    QString pairingPayload() const;
    // `peer`: the phone's address; wrong codes are budgeted per address. `encrypted`:
    // the link is TLS with this desktop's certificate.
    PairOutcome _handlePair(const QString &code, const Json &device, const QString &peer = {}, bool encrypted = false);
    // A phone back with its resume token; a token that fails counts as a wrong code. A
    // token handed out over TLS is refused over a plain link.
    PairOutcome _handleResume(const QString &token, const Json &device, const QString &peer = {},
                              bool encrypted = false);
    // Removes a device record; on the desktop also its resume token and its links.
    void forgetDevice(const QString &deviceId);
    // The desktop's stable id, sent in "hello" and discovery (desktop).
    const QString &desktopId() const { return m_desktopId; }
    // The desktop's key pair and certificate (desktop; null on the phone, or when it
    // could not be made).
    const DesktopIdentity &identity() const { return m_identity; }
    // What people compare on both screens ("1234 5678"): on the desktop its own
    // certificate's, on the phone the pinned one's; empty without one.
    QString verificationText() const;
    // Views that show the code (the desktop's welcome screen, `--pair` in a terminal)
    // count themselves while open: a code retired for wrong guesses is then replaced
    // at once (pairingCodeReplaced), with pairingNotice saying why.
    // A view that renews codes (the desktop's windows) gets a new one whenever the code
    // expires while it is open, for pairingRenewal after it opened or after the last
    // generatePairingCode; then the expired code stays until someone asks again.
    void openPairingView(bool renewsCodes = false);
    void closePairingView(bool renewsCodes = false);
    // Looks up `wifiIp` again (networks come and go); announces a change.
    void refreshLanAddress();
    // Desktop: the "Only encrypted phones" setting (kept in the preferences).
    void setOnlyEncryptedPhones(bool on);

    // ---- runs ----
    QCoro::Task<RunAnswer> _handleRun(Json tileObject); // desktop; throws when the tile does not decode
    // The permission rule, the executor and the log for a tile the desktop holds.
    QCoro::Task<RunAnswer> _runStoredTile(Tile tile, std::optional<QString> otherEnd);
    QCoro::Task<ActionOutcome> runTile(Tile tile); // phone
    // Desktop: runs a stored tile now, as a phone's run would (the designer's "Test"),
    // logged as run from this desktop.
    QCoro::Task<RunAnswer> testRun(QString deckId, QString tileId);
    // One activity-log entry for a run, on either side; `otherEnd` names who asked
    // (by default the other end of the link).
    ActionResult _logResult(const Tile &tile, const QString &status, const QString &message,
                            const std::optional<QString> &otherEnd = std::nullopt);
    void _setTile(const QString &tileId, TileRunState state);
    // Per-kind permission rule: false when denied; an "ask" category becomes "allowed".
    bool _permitKind(ActionType type);

    // ---- the link, phone side ----
    // With `fingerprint` (a pairing link's "fp") only that certificate is taken; without
    // one the link is TLS with whatever certificate the desktop shows, which is pinned
    // (or plain, with a desktop that speaks no TLS).
    QCoro::Task<PairOutcome> submitPairing(QString code, QString host, int port,
                                           std::optional<QByteArray> fingerprint = std::nullopt);
    // "Reconnect" and "Try now": with a pairing held, a resume at once.
    QCoro::Task<> reconnectPhone();
    // "Disconnect": ends the link and keeps the pairing; the phone then waits for
    // reconnectPhone (also after a restart) instead of coming back by itself.
    QCoro::Task<> disconnectPhone();
    // "Forget this computer": ends the link and drops the pairing and what the phone
    // knew of the desktop; the next link needs a code.
    QCoro::Task<> forgetDesktop();
    QCoro::Task<> wakeMac();
    // The name this phone pairs as: the one the user gave it, else the device's own.
    QString phoneName() const;
    // Renames this phone; empty goes back to the device's own name. A linked desktop
    // is told at once, one that is not on the next link.
    void renamePhone(const QString &name);
    void setFeedback(std::optional<bool> sound, std::optional<bool> haptics);
    // The device's own name: its model, else its host name, else "Phone".
    QString ownDeviceName() const;
    // The user ended the link and the phone waits to be asked back.
    bool linkPaused() const { return m_linkMemory && m_linkMemory->paused; }
    // While the phone waits to try again: when (clock milliseconds); none otherwise.
    std::optional<qint64> nextResumeAt() const { return m_nextResumeAt; }
    bool resumeTrying() const { return m_resumeInFlight; }
    // The remembered desktop answers: linked, or heard by discovery a moment ago.
    bool desktopAwake() const;
    // The decks a "deckSync" brings (readDeckSync has already left out what is past its
    // bounds and counted it), with the pictures the phone keeps no room for taken out.
    // `digest`: what a desktop names these decks by for its next "deckPatch".
    void _applyDeckSync(const Json &decks, const QString &activeDeckId, qsizetype decksLeftOut = 0,
                        qsizetype tilesLeftOut = 0, const QString &digest = {});
    // What changed since the decks the phone holds; one made for other decks asks
    // for the whole decks instead.
    void _applyDeckPatch(const DeckPatchMsg &patch);
    // A picture the phone asked for by its hash.
    void _takePicture(PictureMsg picture);
    void _onPhoneDisconnected();
    void onFound(const FoundMac &mac);
    // The phone holds a token to come back to its desktop without a code.
    bool canResume() const;
    // Phone: the open link is TLS with the pinned certificate.
    bool linkEncrypted() const;
    // Phone: paired by a typed code over TLS, the phone shows the verification text
    // until the person has compared it with the desktop's (confirmVerification).
    bool verificationPending = false;
    void confirmVerification();
    // What the phone remembers of its desktop, if anything.
    const std::optional<PhoneLinkMemory> &linkMemory() const { return m_linkMemory; }
    // The user has read the problem: it goes (and announces).
    void clearLinkProblem();
    // What discovery has heard, seen from an attempt to reach `host`.
    DiscoverySight discoverySight(const QString &host) const;
    // Since when the phone's discovery listens (ms since the epoch); 0 while it does not.
    qint64 discoveryListeningSince() const { return m_discoveryListeningSince; }

    // ---- screen share ----
    QCoro::Task<> refreshDisplays();
    QCoro::Task<> toggleScreenShare();
    QCoro::Task<> setSelectedDisplay(int id);
    QCoro::Task<> _startScreenShare();
    QCoro::Task<> _stopScreenShare();
    // Ends the share when capture `capture` could go on no longer, so the phones hear it.
    void _followScreenShare(int capture);
    void onScreenShareRequest(bool wanted);
    void requestScreenShare();   // phone
    void stopPhoneScreenShare(); // phone
    // Phone: input for the shared screen, sent only while the link is up. A click is
    // at a fraction of the picture (0 to 1 each way), button 0 left and 1 right.
    void sendRemoteClick(double x, double y, int button);
    void sendRemoteScroll(double dx, double dy);
    void sendRemoteText(const QString &text);
    void _sendRemoteInput(const Json &message);
    void _onScreenShareStarted(int port, bool tls = false);
    void _onScreenShareStopped();
    // The screen stream is for paired phones only: tell the host their addresses.
    void _updateStreamViewers();

    // ---- application icons ----
    QCoro::Task<std::optional<QByteArray>> getAppIcon(QString appPath);

Q_SIGNALS:
    void changed();
    void readyChanged();
    // The set of addresses holding a paired link connection changed (desktop).
    void pairedPeersChanged();
    // A code retired for wrong guesses was replaced while a pairing view is open (desktop).
    void pairingCodeReplaced();
    // A phone paired with the current code (desktop); not sent when a paired phone resumes.
    void phonePaired(const QString &deviceId);

private:
    // ---- the link's message table (store_messages.cpp) and its handlers ----
    void _registerDesktopMessages();
    void _registerPhoneMessages();
    QCoro::Task<MacServer::Reply> _answerRun(Json message);     // "run" → "result"
    QCoro::Task<MacServer::Reply> _answerAppIcon(Json message); // "getAppIcon" → "appIconResult"
    QCoro::Task<MacServer::Reply> _remoteClick(Json message);
    QCoro::Task<MacServer::Reply> _remoteScroll(Json message);
    QCoro::Task<MacServer::Reply> _remoteMove(Json message);
    QCoro::Task<MacServer::Reply> _remoteText(Json message);
    void _onHello(const HelloMsg &hello);
    void _onForceDeck(const QString &deckId);
    void _onLiveData(const QMap<QString, QString> &data);

    // ---- loading, step by step ----
    void _startFresh(); // no stored document: the templates and defaults
    // Takes the stored document's parts in order; throws at the first that does not
    // decode, keeping the parts before it.
    void _adoptDocument(const QString &text);
    void _useTemplateDecks();
    bool _renameOldDefaults(); // true when a default name of an older version was replaced
    void _takeMacIdentity();   // the desktop's name (and address on the phone) from what loaded
    QCoro::Task<> _saveQuietly();
    QString localHostDisplayName() const;

    // ---- saving ----
    // Change-flow saves: several changes within a few milliseconds write one
    // document, always the newest; disposal writes a pending one at once.
    void startSaveInBackground();
    QString documentText() const;
    bool m_savePending = false;
    // Runs are logged here rather than by saving the document (see ActivityLog).
    std::unique_ptr<ActivityLog> m_activityLog;
    // Deck changes reach phones as at most one "deckSync" per interval, the newest.
    static constexpr std::chrono::milliseconds kDeckSyncInterval{100};
    BurstPacer *m_deckSyncPacer = nullptr;
    DecksTextCache m_decksText;
    DecksTextCache m_phoneDecksText{DecksTextCache::Reader::phones};
    DecksForPhones m_decksForPhones;
    mutable QString m_deckSyncCache;       // "deckSync" around m_phoneDecksText …
    mutable quint64 m_deckSyncVersion = 0; // … of this version
    mutable QString m_deckSyncCacheActive; // and the active deck id it carries

    // ---- plugins (store_plugins.cpp) ----
    void _startPlugins();
    // The plugins learn their tiles; a tile whose plugin is missing says so on its face.
    void _followPluginTiles();
    void _onPluginState(const QString &pluginId, const plugins::PluginLiveState &state);
    BurstPacer *m_liveDataPacer = nullptr;

    // ---- the poll's two jobs ----
    QCoro::Task<> _followFrontApp();
    QCoro::Task<> _refreshLiveData();
    // The toggle kinds' live values, under their kinds' names.
    QList<QPair<QString, QString>> _toggleStates() const;

    // ---- pairing ----
    // Makes and arms a new code without announcing it.
    PairingCode _newPairingCode();
    // Why a try from `peer` is not even compared (the text to answer), or none.
    std::optional<QString> _pairingRefusal(const QString &peer, qint64 now);
    // Spends a wrong try of `peer`'s budget; a code guessed at too often is retired.
    void _countWrongTry(const QString &peer, qint64 now);
    PairingGuard m_pairingGuard;
    int m_pairingViews = 0;
    int m_renewingPairingViews = 0;
    qint64 m_renewCodesUntil = 0; // ms since the epoch
    void _onPairingCodeExpired();
    QTimer *m_lanAddressTimer = nullptr; // runs while a pairing view is open

    // ---- resuming (store_resume.cpp: desktop; store_phone_resume.cpp: phone) ----
    void _loadLinkMemory();
    void _loadResumeTokens();
    void _saveResumeTokens();
    void _onTokenHeld(const QString &deviceId);
    // A paired phone's new name, from "renameDevice" or the device object of a resume.
    void _renameDevice(const QString &deviceId, const QString &name);
    ResumeTokens m_resumeTokens;
    WrongTokenGuard m_wrongTokens;
    QString m_desktopId;
    void _loadIdentity();
    DesktopIdentity m_identity;
    // phone
    void _saveLinkMemory();
    Json _phoneDeviceObject() const;
    // The phone's record of the desktop it paired with.
    static Device _desktopRecord(const ConnectOutcome &outcome, qint64 now);
    // `usedToken`: the token this link was resumed with (none after a code).
    void _rememberDesktop(const ConnectOutcome &outcome, const QString &host, int port,
                          const std::optional<QString> &usedToken);
    void _startResuming(); // "reconnecting", first try at once
    void _scheduleResume();
    void _stopResuming(); // an attempt under way is void when it ends
    QCoro::Task<> _tryResume();
    void _onResumed(const ConnectOutcome &outcome, const QString &host, int port, const QString &usedToken);
    void _onResumeRefused(const QString &why);
    void _resumeOnDiscovery(const FoundMac &mac);
    std::optional<PhoneLinkMemory> m_linkMemory;
    ReconnectBackoff m_backoff;
    QTimer *m_resumeTimer = nullptr;
    std::optional<qint64> m_nextResumeAt;
    // When discovery last heard the remembered desktop; a timer announces when that
    // goes stale, so "Wake" comes back.
    std::optional<qint64> m_desktopHeardAt;
    QTimer *m_heardTimer = nullptr;
    bool m_resumeInFlight = false;
    quint64 m_resumeRound = 0;
    QString m_lastDiscoveredTry; // "host:port" tried because discovery told of it

    void _makePhoneServices();
    // Decks the desktop sent, taken in: pictures named by hash put back from the cache
    // (the others asked for), then kept when they differ from the decks held.
    void _takeDecks(QList<Deck> received, const QString &active);
    void _putPicturesBack(QList<Deck> &list);
    QString m_decksDigest; // of the decks held, as the desktop named them; empty: none
    PictureCache m_pictures;
    QSet<QString> m_picturesAsked;
    bool m_picturesSeeded = false;
    qint64 m_discoveryListeningSince = 0;
    Deck &deckOrThrow(const QString &deckId);

    AppStoreEnvironment m_env;
    PreferencesStore *m_prefs = nullptr;
    std::unique_ptr<PreferencesStore> m_ownPrefs;
    bool m_disposed = false;
};

} // namespace orvane
