// Running tiles: the desktop's run handler and logging, the phone's run flow.
#include "store/app_store.h"

#include "catalog/catalog.h"
#include "ids.h"
#include "logging.h"
#include "models/bool_text.h"
#include "models/bounded_text.h"
#include "services/actions/action_executor.h"
#include "services/mac_server.h"
#include "services/phone_client.h"
#include "services/protocol.h"
#include "store/activity_log.h"
#include "store/tile_picture.h"

#include <QDebug>

namespace orvane {

namespace {
const QString kUnknownTile = QStringLiteral("Unknown tile");
const QString kPermissionDenied = QStringLiteral("Permission denied for ");
const QString kMacUnreachableLog = QStringLiteral("Mac unreachable \u2014 command not delivered");
const QString kMacUnreachable = QStringLiteral("Mac unreachable");
const QString kThisDesktop = QStringLiteral("This computer (Test)");
const QString kSwitchedPage = QStringLiteral("Switched deck page");
const QString kDeckNotFound = QStringLiteral("Deck not found");

std::optional<Tile> storedTile(const QList<Deck> &decks, const QString &tileId)
{
    for (const Deck &deck : decks)
        for (const Tile &tile : deck.tiles)
            if (tile.id == tileId)
                return tile;
    return std::nullopt;
}

// The deck a switchPage tile names, when the desktop holds it.
std::optional<QString> switchTarget(const QList<Deck> &decks, const Tile &tile)
{
    if (tile.actionType != ActionType::switchPage)
        return std::nullopt;
    const auto found = tile.actionConfig.find("targetDeckId");
    if (found == tile.actionConfig.end() || !found->is_string())
        return std::nullopt;
    const QString deckId = toQString(found->get<std::string>());
    for (const Deck &deck : decks)
        if (deck.id == deckId)
            return deckId;
    return std::nullopt;
}
} // namespace

bool AppStore::_permitKind(ActionType type)
{
    const auto category = permissionCategory(type);
    if (!category)
        return true;
    const auto status = permissionOf(permissions, *category).value_or(PermStatus::ask);
    if (status == PermStatus::denied)
        return false;
    if (status == PermStatus::ask) {
        setPermission(permissions, *category, PermStatus::allowed);
        startSaveInBackground(); // runs write only their log entry, so the document is saved here
    }
    return true;
}

QCoro::Task<MacServer::Reply> AppStore::_answerRun(Json message)
{
    RunRequest request = readRun(message);
    const RunAnswer answer = co_await _handleRun(std::move(request.tile));
    MacServer::Reply reply(dumpJson(Msg::result(request.requestId, answer.tileId, answer.status, answer.message)));
    // A deck switch moves only the phone that pressed it; the desktop's page stays.
    if (answer.status == kSuccess) {
        const std::optional<Tile> ran = storedTile(decks, answer.tileId);
        if (const auto target = ran ? switchTarget(decks, *ran) : std::nullopt)
            reply.messages.prepend(dumpJson(Msg::forceDeck(*target))); // the page moves before the toast
    }
    co_return reply;
}

QCoro::Task<RunAnswer> AppStore::_handleRun(Json tileObject)
{
    const Tile sent = Tile::fromJson(tileObject); // throws: no answer for a tile that does not decode

    // The phone names a tile; what runs is the desktop's own copy of it, never the
    // configuration that came over the wire.
    const std::optional<Tile> stored = storedTile(decks, sent.id);
    if (!stored) {
        qCWarning(lcStore).noquote() << QString::fromLatin1("Run refused: unknown tile ") + boundedText(sent.id);
        // The refusal is logged under the label the phone sent, since there is no stored tile to
        // take one from.
        const ActionResult entry = _logResult(sent, kFailed, kUnknownTile);
        co_return RunAnswer{entry.message, entry.status, sent.id};
    }
    co_return co_await _runStoredTile(*stored, std::nullopt);
}

// Searches only the named deck, so a tile that sits in another deck is unknown here. An unknown
// deck and an unknown tile give the same failure, and neither leaves an entry in the activity
// list.
QCoro::Task<RunAnswer> AppStore::testRun(QString deckId, QString tileId)
{
    const Deck *deck = findDeck(deckId);
    const std::optional<Tile> tile = deck ? storedTile({*deck}, tileId) : std::nullopt;
    if (!tile)
        co_return RunAnswer{kUnknownTile, kFailed, tileId};
    QPointer<AppStore> self(this);
    const RunAnswer answer = co_await _runStoredTile(*tile, kThisDesktop);
    if (self)
        qCInfo(lcStore).noquote() << QStringLiteral("Test run of \"%1\": %2 \u2014 %3")
                                         .arg(boundedText(tile->label), answer.status, answer.message);
    co_return answer;
}

QCoro::Task<RunAnswer> AppStore::_runStoredTile(Tile tile, std::optional<QString> otherEnd)
{
    if (!_permitKind(tile.actionType)) {
        const ActionResult entry = _logResult(tile, kFailed, kPermissionDenied + actionDef(tile.actionType).label,
                                              otherEnd);
        co_return RunAnswer{entry.message, entry.status, tile.id};
    }

    QPointer<AppStore> self(this);
    ActionOutcome outcome{QString::fromLatin1("Execution error: no executor"), kFailed};
    if (tile.actionType == ActionType::switchPage) // the store knows its decks; the executor does not
        outcome = switchTarget(decks, tile) ? ActionOutcome{kSwitchedPage, kSuccess}
                                            : ActionOutcome{kDeckNotFound, kFailed};
    else if (executor)
        outcome = co_await executor->run(tile);
    if (!self)
        co_return RunAnswer{outcome.message, outcome.status, tile.id};

    if (executor && isToggleKind(tile.actionType)) {
        for (const auto &[key, value] : _toggleStates())
            liveData.insert(key, value);
        broadcastLiveData();
        announce();
    }

    const ActionResult entry = _logResult(tile, outcome.status, outcome.message, otherEnd);
    co_return RunAnswer{entry.message, entry.status, tile.id};
}

// Sends the whole map, not just the keys that changed, so a phone needs no earlier message to make
// sense of it.
void AppStore::broadcastLiveData()
{
    if (server)
        server->broadcast(dumpJson(Msg::liveData(liveData)));
}

ActionResult AppStore::_logResult(const Tile &tile, const QString &status, const QString &message,
                                  const std::optional<QString> &askedBy)
{
    const qint64 now = _now();
    // The other end of the run: the paired phone on the desktop, the desktop on the phone.
    const QString otherEnd = askedBy ? *askedBy
        : !isMac                     ? macName
        : devices.isEmpty()          ? QStringLiteral("device")
                                     : devices.first().name;
    // Bounded: a tile the desktop does not hold, or the desktop's answer, is whatever came over the link.
    const ActionResult entry = ActionResult{.id = uid(QStringLiteral("res")),
                                            .tileId = tile.id,
                                            .tileLabel = tile.label,
                                            .deviceName = otherEnd,
                                            .actionType = actionTypeName(tile.actionType),
                                            .status = status,
                                            .message = message,
                                            .startedAt = now,
                                            .completedAt = now}
                                   .bounded();
    activity.prepend(entry);
    if (activity.size() > kActivityLimit)
        activity.resize(kActivityLimit);
    // The entry alone goes to disk; the document carries the log as of its next write.
    m_activityLog->append(entry);
    announce();
    return entry;
}

void AppStore::_setTile(const QString &tileId, TileRunState state)
{
    tileStates.insert(tileId, state);
    announce();
}

QCoro::Task<ActionOutcome> AppStore::runTile(Tile tile)
{
    if (connectionStatus != ConnectionStatus::connected || !client) {
        _logResult(tile, kOffline, kMacUnreachableLog);
        co_return ActionOutcome{kMacUnreachable, kOffline};
    }
    _setTile(tile.id, TileRunState::Running);
    QPointer<AppStore> self(this);
    ActionOutcome outcome = co_await client->runTile(tileWithoutPicture(tile));
    outcome.message = boundedText(outcome.message); // as the desktop sent it
    if (!self)
        co_return outcome;
    _logResult(tile, outcome.status, outcome.message);
    _setTile(tile.id, finishedRunState(outcome.status));
    QTimer::singleShot(kRunResultShown, this, [this, id = tile.id] { _setTile(id, TileRunState::Idle); });
    co_return outcome;
}

} // namespace orvane
