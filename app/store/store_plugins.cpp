// The desktop's plugins: their programs follow the tiles the desktop holds, and the
// live states they push reach the tiles' faces here and on the phones.
#include "store/app_store.h"

#include "services/actions/action_executor.h"
#include "services/actions/plugins/plugin_host.h"
#include "services/actions/plugins/plugin_tile.h"
#include "services/burst_pacer.h"

#include <QSet>

namespace orvane {

namespace {
// Pushes from many tiles at once reach the phones as one message per interval.
constexpr std::chrono::milliseconds kLiveDataInterval{100};

// Sets a live-data entry; true when it changed. An entry is emptied, never removed:
// phones keep what a message leaves out.
bool putLive(QMap<QString, QString> &liveData, const QString &key, const QString &value)
{
    const auto it = liveData.constFind(key);
    if (it == liveData.cend() ? value.isEmpty() : *it == value)
        return false;
    liveData.insert(key, value);
    return true;
}

// The plugin entries of tiles the desktop no longer holds (the phones' copies stay
// with the deleted tiles, which they no longer show).
void forgetDeletedTiles(QMap<QString, QString> &liveData, const QSet<QString> &heldKeys)
{
    for (auto it = liveData.begin(); it != liveData.end();)
        it = it.key().startsWith(QLatin1String("plugin:")) && !heldKeys.contains(it.key()) ? liveData.erase(it)
                                                                                           : std::next(it);
}
} // namespace

void AppStore::_startPlugins()
{
    plugins = new plugins::PluginHost(m_env.pluginLimits ? *m_env.pluginLimits : plugins::PluginLimits{}, this);
    plugins->onState = [this](const QString &pluginId, const plugins::PluginLiveState &state) {
        _onPluginState(pluginId, state);
    };
    executor->setPlugins(plugins);
    m_liveDataPacer = new BurstPacer(
        kLiveDataInterval, [this] { broadcastLiveData(); }, this);
    _followPluginTiles();
}

void AppStore::_followPluginTiles()
{
    plugins->setDecks(decks);
    bool changed = false;
    const plugins::PluginScan &installed = plugins::installedPlugins();
    QSet<QString> heldKeys;
    for (const Deck &deck : decks)
        for (const Tile &tile : deck.tiles) {
            if (tile.actionType != ActionType::plugin)
                continue;
            const QString labelKey = plugins::liveLabelKey(tile.id);
            heldKeys << plugins::liveValueKey(tile.id) << labelKey << plugins::liveIconKey(tile.id);
            if (!installed.find(plugins::pluginIdOf(tile)))
                changed |= putLive(liveData, labelKey, plugins::missingPluginLabel());
            else if (liveData.value(labelKey) == plugins::missingPluginLabel())
                changed |= putLive(liveData, labelKey, {});
        }
    forgetDeletedTiles(liveData, heldKeys);
    if (changed)
        m_liveDataPacer->request();
}

void AppStore::_onPluginState(const QString &pluginId, const plugins::PluginLiveState &state)
{
    // Only a tile the desktop holds, of the plugin that pushed: the live data stays as
    // small as the decks, whatever a plugin sends.
    const Tile *tile = nullptr;
    for (const Deck &deck : decks)
        for (const Tile &t : deck.tiles)
            if (t.id == state.tileId && t.actionType == ActionType::plugin && plugins::pluginIdOf(t) == pluginId)
                tile = &t;
    if (!tile)
        return;
    bool changed = putLive(liveData, plugins::liveValueKey(tile->id), state.value);
    if (state.label)
        changed |= putLive(liveData, plugins::liveLabelKey(tile->id), *state.label);
    if (state.icon)
        changed |= putLive(liveData, plugins::liveIconKey(tile->id), *state.icon);
    if (!changed)
        return;
    m_liveDataPacer->request();
    announce(); // the designer's mock-up shows plugin faces too
}

} // namespace orvane
