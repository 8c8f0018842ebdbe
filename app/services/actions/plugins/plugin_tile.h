#pragma once
// How a tile of kind `plugin` names its plugin and action, what of its configuration
// the plugin is given, and where a plugin's live state for it lives in the live data.
#include "models/json.h"
#include "models/tile.h"

#include <QMap>
#include <QString>

namespace orvane::plugins {

// actionConfig keys of a plugin tile; the plugin's own fields never use them.
inline constexpr const char *kPluginKey = "plugin";
inline constexpr const char *kActionKey = "action";
bool isReservedKey(const QString &key);

QString pluginIdOf(const Tile &tile);
QString actionNameOf(const Tile &tile);

// The tile's settings as its plugin receives them: the configuration without the
// desktop's own keys (plugin, action, custom picture).
Json pluginSettings(const Json &actionConfig);

// The live data of a plugin tile is keyed by its id ("plugin:<tile id>" for the
// value, with ":label" and ":icon" for the optional overrides): every tile of a
// plugin has a state of its own, unlike the built-in kinds' one per kind.
QString liveValueKey(const QString &tileId);
QString liveLabelKey(const QString &tileId);
QString liveIconKey(const QString &tileId);

// What a tile whose plugin is not installed shows in place of its label.
QString missingPluginLabel();

// The face a plugin tile's live state gives it: value, and label / icon when set.
struct PluginLiveFace {
    QString value;
    QString label;
    QString icon;
};
PluginLiveFace pluginLiveFace(const QString &tileId, const QMap<QString, QString> &liveData);

} // namespace orvane::plugins
