#pragma once
// The desktop's side of its plugins: one running program per plugin that has tiles
// or was run, a tile's run handed to its plugin, and the live states the plugins
// push for their tiles handed on.
#include "models/deck.h"
#include "models/outcomes.h"
#include "services/actions/plugins/installed_plugins.h"
#include "services/actions/plugins/plugin_process.h"

#include <QHash>
#include <QObject>
#include <QCoro/QCoroTask>
#include <functional>

namespace orvane::plugins {

class PluginHost : public QObject {
    Q_OBJECT
public:
    explicit PluginHost(PluginLimits limits = {}, QObject *parent = nullptr);

    // Runs a `plugin` tile (or macro step: no tile id); never throws.
    QCoro::Task<ActionOutcome> run(QString tileId, Json actionConfig);
    // The desktop's decks: each plugin with tiles is started and told its tiles.
    void setDecks(const QList<Deck> &decks);
    // The running program of the plugin, or null (tests).
    PluginProcess *process(const QString &pluginId) const { return m_processes.value(pluginId); }

    // A state a plugin pushed for a tile (the store checks that the tile is that plugin's).
    std::function<void(const QString &pluginId, const PluginLiveState &)> onState;

private:
    PluginProcess *processFor(const PluginManifest &plugin);

    PluginLimits m_limits;
    QHash<QString, PluginProcess *> m_processes;
};

} // namespace orvane::plugins
