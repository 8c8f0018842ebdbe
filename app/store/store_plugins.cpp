// The desktop's plugins: their programs follow the tiles the desktop holds, and the
// live states they push reach the tiles' faces here and on the phones.
#include "store/app_store.h"

#include "services/actions/action_executor.h"
#include "services/actions/plugins/plugin_host.h"
#include "services/actions/plugins/plugin_tile.h"
#include "services/burst_pacer.h"

namespace orvane {

namespace {
// Pushes from many tiles at once reach the phones as one message per interval.
constexpr std::chrono::milliseconds kLiveDataInterval{100};

// Sets or (empty) removes a live-data entry; true when it changed.
bool putLive(QMap<QString, QString> &liveData, const QString &key, const QString &value)
{
    if (value.isEmpty())
        return liveData.remove(key) > 0;
    if (liveData.value(key) == value && liveData.contains(key))
        return false;
    liveData.insert(key, value);
    return true;
}
} // namespace

void AppStore::_startPlugins()
{
    plugins = new plugins::PluginHost(m_env.pluginLimits ? *m_env.pluginLimits : plugins::PluginLimits{}, this);
    plugins->onState = [this](const QString &pluginId, const plugins::PluginLiveState &state) {
        _onPluginState(pluginId, state);
    };
    executor->setPlugins(plugins);
    m_liveDataPacer = new BurstPacer(kLiveDataInterval, [this] { broadcastLiveData(); }, this);
    _followPluginTiles();
}

void AppStore::_followPluginTiles()
{
    plugins->setDecks(decks);
    bool changed = false;
    const plugins::PluginScan &installed = plugins::installedPlugins();
    for (const Deck &deck : decks)
        for (const Tile &tile : deck.tiles) {
            if (tile.actionType != ActionType::plugin)
                continue;
            const QString labelKey = plugins::liveLabelKey(tile.id);
            if (!installed.find(plugins::pluginIdOf(tile)))
                changed |= putLive(liveData, labelKey, plugins::missingPluginLabel());
            else if (liveData.value(labelKey) == plugins::missingPluginLabel())
                changed |= putLive(liveData, labelKey, {});
        }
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
