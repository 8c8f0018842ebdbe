#include "services/actions/plugins/plugin_host.h"

#include "services/actions/outcome_text.h"
#include "services/actions/plugins/plugin_tile.h"

namespace orvane::plugins {

PluginHost::PluginHost(PluginLimits limits, QObject *parent) : QObject(parent), m_limits(limits) {}

PluginProcess *PluginHost::processFor(const PluginManifest &plugin)
{
    if (PluginProcess *running = m_processes.value(plugin.id))
        return running;
    auto *process = new PluginProcess(plugin, m_limits, this);
    process->onState = [this, id = plugin.id](const PluginLiveState &state) {
        if (onState)
            onState(id, state);
    };
    m_processes.insert(plugin.id, process);
    return process;
}

QCoro::Task<ActionOutcome> PluginHost::run(QString tileId, Json actionConfig)
{
    const QString pluginId = textOf(actionConfig, kPluginKey);
    const QString actionName = textOf(actionConfig, kActionKey);
    const PluginManifest *plugin = installedPlugins().find(pluginId);
    if (!plugin)
        co_return failed(QStringLiteral("Plugin \u201c%1\u201d is not installed").arg(pluginId));
    if (!plugin->action(actionName))
        co_return failed(
            QStringLiteral("Plugin \u201c%1\u201d has no action \u201c%2\u201d").arg(plugin->name, actionName));
    co_return co_await processFor(*plugin)->run(actionName, tileId, pluginSettings(actionConfig));
}

void PluginHost::setDecks(const QList<Deck> &decks)
{
    QHash<QString, Json> tilesOf;
    for (const Deck &deck : decks)
        for (const Tile &tile : deck.tiles)
            if (tile.actionType == ActionType::plugin)
                tilesOf[pluginIdOf(tile)].push_back({{"tile", toStd(tile.id)},
                                                     {"action", toStd(actionNameOf(tile))},
                                                     {"settings", pluginSettings(tile.actionConfig)}});
    for (const PluginManifest &plugin : installedPlugins().plugins) {
        const auto tiles = tilesOf.constFind(plugin.id);
        if (tiles == tilesOf.cend()) {
            if (PluginProcess *running = m_processes.value(plugin.id))
                running->setTiles(Json::array());
            continue;
        }
        PluginProcess *process = processFor(plugin);
        process->setTiles(*tiles);
        if (process->state() == PluginProcess::State::stopped)
            process->start();
    }
}

} // namespace orvane::plugins
