#pragma once
// The QML singleton `Orvane`: the store's scalar state as properties, its
// collections as keyed list models, and its operations as invokable methods.
// Views read from here and change things only by calling store operations.
#include "logging.h"
#include "models/connection_status.h"
#include "ui/bridge/first_run_gate.h"
#include "ui/bridge/run_states.h"
#include "ui/common/desktop_words.h"
#include "store/design_history.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane {
class AppStore;
struct Tile;
} // namespace orvane

namespace orvane::ui {

// The link state as QML reads it (Orvane.connectionStatus, OV.connVisual).
namespace connection_status_foreign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(orvane::link)
QML_NAMED_ELEMENT(ConnectionStatus)
} // namespace connection_status_foreign

class DeckListModel;
class DeviceListModel;
class SlotListModel;
class TileImageTracker;

class StoreBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Orvane)
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/bridge/deck_list_model.h")
    Q_MOC_INCLUDE("ui/bridge/device_list_model.h")
    Q_MOC_INCLUDE("ui/bridge/slot_list_model.h")

    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(bool isMac READ isMac NOTIFY stateChanged)
    Q_PROPERTY(orvane::ui::first_run::Stage gate READ gate NOTIFY stateChanged)
    Q_PROPERTY(orvane::link::ConnectionStatus connectionStatus READ connectionStatus NOTIFY stateChanged)
    Q_PROPERTY(bool linkUp READ linkUp NOTIFY stateChanged)
    // The devices card's status line: "Connected" or "Not connected".
    Q_PROPERTY(QString linkStatusText READ linkStatusText NOTIFY stateChanged)
    Q_PROPERTY(QString macName READ macName NOTIFY stateChanged)
    Q_PROPERTY(QString pairingCode READ pairingCode NOTIFY stateChanged)          // "" without a code
    Q_PROPERTY(qint64 pairingExpiresAt READ pairingExpiresAt NOTIFY stateChanged) // 0 without a code
    Q_PROPERTY(QString pairingPayload READ pairingPayload NOTIFY stateChanged)
    // Why the shown code replaced the one before (wrong codes were entered); "" otherwise.
    Q_PROPERTY(QString pairingNotice READ pairingNotice NOTIFY stateChanged)
    Q_PROPERTY(bool hasSeenOnboarding READ hasSeenOnboarding NOTIFY stateChanged)
    Q_PROPERTY(bool hasDevices READ hasDevices NOTIFY stateChanged)
    Q_PROPERTY(QString firstDeviceName READ firstDeviceName NOTIFY stateChanged) // "" without devices
    Q_PROPERTY(QString activeDeckId READ activeDeckId NOTIFY stateChanged)       // the shown active deck
    Q_PROPERTY(QString activeDeckName READ activeDeckName NOTIFY stateChanged)
    Q_PROPERTY(QString activeDeckTheme READ activeDeckTheme NOTIFY stateChanged)
    // Shown by the pages that have a target application: "" where decks can follow it.
    Q_PROPERTY(QString followFrontAppNote READ followFrontAppNote NOTIFY stateChanged)
    Q_PROPERTY(bool hasActiveDeck READ hasActiveDeck NOTIFY stateChanged)
    Q_PROPERTY(int serverPort READ serverPort NOTIFY stateChanged)
    Q_PROPERTY(QString wifiIp READ wifiIp NOTIFY stateChanged)
    Q_PROPERTY(bool isSharingScreen READ isSharingScreen NOTIFY stateChanged)
    Q_PROPERTY(bool isViewingScreen READ isViewingScreen NOTIFY stateChanged)
    Q_PROPERTY(bool soundFeedback READ soundFeedback NOTIFY stateChanged)
    Q_PROPERTY(bool hapticFeedback READ hapticFeedback NOTIFY stateChanged)
    // Phone: the name it pairs as (the user's, else the device's own).
    Q_PROPERTY(QString phoneName READ phoneName NOTIFY stateChanged)
    // Phone: it holds a way back to its desktop (a resume token), so a lost link
    // keeps the deck; the user ended the link; a resume is being tried; the next
    // try's clock time (0 for none).
    Q_PROPERTY(bool holdsPairing READ holdsPairing NOTIFY stateChanged)
    Q_PROPERTY(bool linkPaused READ linkPaused NOTIFY stateChanged)
    Q_PROPERTY(bool resumeTrying READ resumeTrying NOTIFY stateChanged)
    Q_PROPERTY(qint64 nextResumeAt READ nextResumeAt NOTIFY stateChanged)
    // Phone: a desktop with a known hardware address that does not answer now.
    Q_PROPERTY(bool canWakeDesktop READ canWakeDesktop NOTIFY stateChanged)
    // What the texts call the desktop (DesktopWords): "Mac" or "computer", and "Mac",
    // its name or "the computer".
    Q_PROPERTY(bool desktopIsMac READ desktopIsMac NOTIFY stateChanged)
    Q_PROPERTY(QString desktopNoun READ desktopNoun NOTIFY stateChanged)
    Q_PROPERTY(QString desktopCalled READ desktopCalled NOTIFY stateChanged)
    // What people compare on both screens, "1234 5678": the desktop's own certificate's
    // on the desktop, the pinned one's on the phone; "" without one.
    Q_PROPERTY(QString verificationText READ verificationText NOTIFY stateChanged)
    // Phone: the open link as the sheet names it, "Encrypted · 1234 5678" or "Not
    // encrypted"; "" while it is down.
    Q_PROPERTY(QString linkSecurityText READ linkSecurityText NOTIFY stateChanged)
    // Phone: the verification text waits to be compared (after pairing by a typed code).
    Q_PROPERTY(bool verificationPending READ verificationPending NOTIFY stateChanged)
    // Desktop: plain links are refused for pairing and resuming.
    Q_PROPERTY(bool onlyEncryptedPhones READ onlyEncryptedPhones NOTIFY stateChanged)

    // The designer's undo and redo.
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY historyChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY historyChanged)

    Q_PROPERTY(orvane::ui::DeckListModel *decks READ decks CONSTANT)
    Q_PROPERTY(orvane::ui::SlotListModel *activeSlots READ activeSlots CONSTANT) // the active deck's eight slots
    Q_PROPERTY(orvane::ui::DeviceListModel *devices READ devices CONSTANT)

public:
    explicit StoreBridge(AppStore *store, QObject *parent = nullptr);
    ~StoreBridge() override;

    // The store every bridge and model made by QML reads; set it before the engine loads.
    static void setStore(AppStore *store);
    static AppStore *store();
    static StoreBridge *create(QQmlEngine *, QJSEngine *);

    bool ready() const { return m_state.ready; }
    bool isMac() const { return m_state.isMac; }
    GateStage gate() const { return m_state.gate; }
    ConnectionStatus connectionStatus() const { return m_state.connectionStatus; }
    bool linkUp() const { return m_state.connectionStatus == ConnectionStatus::connected; }
    QString linkStatusText() const { return linkUp() ? QStringLiteral("Connected") : QStringLiteral("Not connected"); }
    QString macName() const { return m_state.macName; }
    QString pairingCode() const { return m_state.pairingCode; }
    qint64 pairingExpiresAt() const { return m_state.pairingExpiresAt; }
    QString pairingPayload() const { return m_state.pairingPayload; }
    QString pairingNotice() const { return m_state.pairingNotice; }
    bool hasSeenOnboarding() const { return m_state.hasSeenOnboarding; }
    bool hasDevices() const { return m_state.hasDevices; }
    QString firstDeviceName() const { return m_state.firstDeviceName; }
    QString activeDeckId() const { return m_state.activeDeckId; }
    QString activeDeckName() const { return m_state.activeDeckName; }
    QString activeDeckTheme() const { return m_state.activeDeckTheme; }
    QString followFrontAppNote() const { return m_state.followFrontAppNote; }
    bool hasActiveDeck() const { return !m_state.activeDeckId.isEmpty(); }
    int serverPort() const { return m_state.serverPort; }
    QString wifiIp() const { return m_state.wifiIp; }
    bool isSharingScreen() const { return m_state.isSharingScreen; }
    bool isViewingScreen() const { return m_state.isViewingScreen; }
    bool soundFeedback() const { return m_state.soundFeedback; }
    bool hapticFeedback() const { return m_state.hapticFeedback; }
    QString phoneName() const { return m_state.phoneName; }
    bool holdsPairing() const { return m_state.holdsPairing; }
    bool linkPaused() const { return m_state.linkPaused; }
    bool resumeTrying() const { return m_state.resumeTrying; }
    qint64 nextResumeAt() const { return m_state.nextResumeAt; }
    bool canWakeDesktop() const { return m_state.canWakeDesktop; }
    const DesktopWords &desktopWords() const { return m_state.words; }
    bool desktopIsMac() const { return m_state.words.mac; }
    QString desktopNoun() const { return m_state.words.noun; }
    QString desktopCalled() const { return m_state.words.called; }
    QString verificationText() const { return m_state.verificationText; }
    QString linkSecurityText() const { return m_state.linkSecurityText; }
    bool verificationPending() const { return m_state.verificationPending; }
    bool onlyEncryptedPhones() const { return m_state.onlyEncryptedPhones; }

    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }

    DeckListModel *decks() const { return m_decks; }
    SlotListModel *activeSlots() const { return m_slots; }
    DeviceListModel *devices() const { return m_devices; }
    AppStore *appStore() const;

    // The tile inspector's edits: the tile replaced in its deck as one undo step,
    // joined with the step before while `coalesceKey` repeats (typing in one field).
    void editTile(const QString &deckId, const Tile &edited, const QString &coalesceKey);

    // ---- store operations ----
    Q_INVOKABLE QString addDeck(const QString &name); // the new deck's id
    Q_INVOKABLE void renameDeck(const QString &deckId, const QString &name);
    Q_INVOKABLE void deleteDeck(const QString &deckId);
    Q_INVOKABLE void setActiveDeck(const QString &deckId);
    Q_INVOKABLE void updateDeckTheme(const QString &deckId, const QString &theme);
    // An empty text turns the auto-switch off.
    Q_INVOKABLE void updateDeckTargetApp(const QString &deckId, const QString &app);
    Q_INVOKABLE void deleteTile(const QString &deckId, const QString &tileId);
    // ---- the designer (store_bridge_design.cpp); each change is one undo step ----
    // "New Page": a deck named after the count, made active.
    Q_INVOKABLE void addNextPage();
    // A catalogue entry (its JSON text) dropped on a slot; false when the text is not an entry.
    Q_INVOKABLE bool placeCatalogEntry(const QString &deckId, int slot, const QString &actionJson);
    Q_INVOKABLE void dropTileOnSlot(const QString &deckId, const QString &tileId, int slot);
    // Moves a tile one slot across or down (swapping); the slot it lands on, or -1.
    Q_INVOKABLE int moveTileBy(const QString &deckId, const QString &tileId, int dx, int dy);
    Q_INVOKABLE QVariantList pageMenuEntries() const;
    Q_INVOKABLE QString pageSubtitle(int index, int tileCount) const;
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();

    Q_INVOKABLE void completeOnboarding();
    Q_INVOKABLE void generatePairingCode();
    // The welcome screen's "Set up decks first": the designer before any phone is paired.
    Q_INVOKABLE void setUpDecksFirst();
    // A view showing the code calls these as it opens and closes (PairingCodeState).
    void pairingViewOpened();
    void pairingViewClosed();
    // Phone: runs a tile of the store's decks; runFinished reports the outcome.
    Q_INVOKABLE void runTile(const QString &tileId);
    Q_INVOKABLE void reconnectPhone();
    Q_INVOKABLE void disconnectPhone();
    // Phone: drops the pairing ("Forget this computer").
    Q_INVOKABLE void forgetDesktop();
    Q_INVOKABLE void wakeDesktop();
    // Phone: its name (empty: the device's own) and its feedback.
    Q_INVOKABLE void renamePhone(const QString &name);
    Q_INVOKABLE void setSoundFeedback(bool on);
    Q_INVOKABLE void setHapticFeedback(bool on);
    // Phone: asks the desktop to share its screen, unless it has reported a share already.
    Q_INVOKABLE void openScreenShare();
    // Desktop: removes a paired phone; it must pair with a code to come back.
    Q_INVOKABLE void forgetDevice(const QString &deviceId);
    Q_INVOKABLE void setOnlyEncryptedPhones(bool on);
    // Phone: the person compared the verification text with the desktop's.
    Q_INVOKABLE void confirmVerification();

Q_SIGNALS:
    void stateChanged();
    void historyChanged();
    void runFinished(const QString &tileId, const QString &message, orvane::ui::run_outcome::Outcome outcome);
    // A phone paired with the shown code (not one that came back with its token).
    void phonePaired();

private:
    struct State {
        bool ready = false;
        bool isMac = false;
        GateStage gate = GateStage::Loading;
        ConnectionStatus connectionStatus = ConnectionStatus::notPaired;
        QString macName;
        QString pairingCode;
        qint64 pairingExpiresAt = 0;
        QString pairingPayload;
        QString pairingNotice;
        bool hasSeenOnboarding = false;
        bool hasDevices = false;
        QString firstDeviceName;
        QString activeDeckId;
        QString activeDeckName;
        QString activeDeckTheme;
        QString followFrontAppNote;
        int serverPort = 0;
        QString wifiIp;
        bool isSharingScreen = false;
        bool isViewingScreen = false;
        bool soundFeedback = false;
        bool hapticFeedback = false;
        QString phoneName;
        bool holdsPairing = false;
        bool linkPaused = false;
        bool resumeTrying = false;
        qint64 nextResumeAt = 0;
        bool canWakeDesktop = false;
        DesktopWords words;
        QString verificationText;
        QString linkSecurityText;
        bool verificationPending = false;
        bool onlyEncryptedPhones = false;
        bool operator==(const State &) const = default;
    };

    void refresh();
    static QString linkSecurityText(const AppStore &s);
    // Runs a store operation; a refused one (unknown deck) is logged, not thrown into QML.
    template<typename F>
    void guarded(const char *what, F &&operation)
    {
        if (!m_store) {
            qCWarning(lcUi).noquote() << QString::fromLatin1(what) + QStringLiteral(" ignored: no store");
            return;
        }
        try {
            operation(*m_store);
        } catch (const std::exception &e) {
            qCWarning(lcUi).noquote() << QString::fromLatin1(what) + QStringLiteral(" refused: ")
                    + QString::fromUtf8(e.what());
        }
    }
    // A designer change: guarded, and kept as an undo step (joined with the step
    // before when `coalesceKey` is the same and they are close together).
    template<typename F>
    void designChange(const char *what, const QString &coalesceKey, F &&operation)
    {
        guarded(what, [&](AppStore &s) { m_history.change(s, coalesceKey, operation); });
        Q_EMIT historyChanged();
    }

    QPointer<AppStore> m_store;
    State m_state;
    DeckListModel *m_decks;
    SlotListModel *m_slots;
    DeviceListModel *m_devices;
    TileImageTracker *m_images; // drops the pictures no deck uses any more
    DesignHistory m_history;
};

} // namespace orvane::ui
