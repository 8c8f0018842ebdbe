// Construction, queries and the change flow of the store.
#include "store/app_store.h"

#include "models/json.h"
#include "services/burst_pacer.h"
#include "services/mac_server.h"
#include "services/protocol.h"
#include "store/activity_log.h"
#include "store/preferences_store.h"

#include <QDir>
#include <QCoro/QCoroSignal>
#include <algorithm>

namespace orvane {

AppStore::AppStore(bool desktopSide, AppStoreEnvironment environment, QObject *parent)
    : QObject(parent), isMac(desktopSide), screenCapture(environment.messenger), m_env(std::move(environment))
{
    if (m_env.prefs) {
        m_prefs = m_env.prefs;
    } else {
        // Both sides may run on one machine (the phone as a window): each keeps its own file.
        const QString dir = PreferencesStore::defaultDirectory();
        m_ownPrefs = std::make_unique<PreferencesStore>(isMac ? dir : QDir(dir).filePath(QStringLiteral("phone")));
        m_prefs = m_ownPrefs.get();
    }
    m_activityLog = std::make_unique<ActivityLog>(ActivityLog::besidePreferences(m_prefs->filePath()));
    _init(); // runs on; views wait for `ready`
}

std::optional<Deck> AppStore::activeDeck() const
{
    if (const Deck *deck = findActiveDeck())
        return *deck;
    return std::nullopt;
}

QList<Tile> AppStore::sortedTiles(const Deck &deck)
{
    QList<Tile> tiles = deck.tiles;
    std::stable_sort(tiles.begin(), tiles.end(), [](const Tile &a, const Tile &b) { return a.position < b.position; });
    return tiles;
}

const Deck *AppStore::findDeck(const QString &deckId) const
{
    for (const Deck &d : decks)
        if (d.id == deckId)
            return &d;
    return nullptr;
}

Deck &AppStore::deckOrThrow(const QString &deckId)
{
    for (Deck &d : decks)
        if (d.id == deckId)
            return d;
    throw std::invalid_argument("No deck with id " + deckId.toStdString());
}

void AppStore::announce()
{
    if (!m_disposed)
        Q_EMIT changed();
}

const QString &AppStore::deckSyncText() const
{
    const QString &decksJson = m_phoneDecksText.text(decks);
    if (m_deckSyncVersion != m_phoneDecksText.version() || m_deckSyncCacheActive != activeDeckId) {
        m_deckSyncCache = Msg::deckSyncText(decksJson, activeDeckId);
        m_deckSyncVersion = m_phoneDecksText.version();
        m_deckSyncCacheActive = activeDeckId;
    }
    return m_deckSyncCache;
}

void AppStore::_changed(bool decksChanged)
{
    announce();
    startSaveInBackground();
    // A run changes only the log: phones get its "result" and nothing more. The
    // server also skips phones that hold the decks already (an edit undone, say).
    if (decksChanged && isMac && server && m_deckSyncPacer)
        m_deckSyncPacer->request();
    if (decksChanged && plugins)
        _followPluginTiles();
}

QCoro::Task<> AppStore::whenReady()
{
    if (!ready)
        co_await qCoro(this, &AppStore::readyChanged);
}

} // namespace orvane
