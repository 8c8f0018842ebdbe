#include "services/actions/plugins/plugin_tile.h"

#include "store/tile_picture.h" // the custom picture's key only

namespace orvane::plugins {

bool isReservedKey(const QString &key)
{
    return key == QLatin1String(kPluginKey) || key == QLatin1String(kActionKey)
        || key == QLatin1String(kCustomImageKey);
}

QString pluginIdOf(const Tile &tile) { return textOf(tile.actionConfig, kPluginKey); }

QString actionNameOf(const Tile &tile) { return textOf(tile.actionConfig, kActionKey); }

Json pluginSettings(const Json &actionConfig)
{
    Json settings = Json::object();
    if (!actionConfig.is_object())
        return settings;
    for (const auto &[key, value] : actionConfig.items())
        if (!isReservedKey(toQString(key)))
            settings[key] = value;
    return settings;
}

QString liveValueKey(const QString &tileId) { return QStringLiteral("plugin:") + tileId; }
QString liveLabelKey(const QString &tileId) { return liveValueKey(tileId) + QStringLiteral(":label"); }
QString liveIconKey(const QString &tileId) { return liveValueKey(tileId) + QStringLiteral(":icon"); }

QString missingPluginLabel() { return QStringLiteral("Plugin missing"); }

PluginLiveFace pluginLiveFace(const QString &tileId, const QMap<QString, QString> &liveData)
{
    return {liveData.value(liveValueKey(tileId)), liveData.value(liveLabelKey(tileId)),
            liveData.value(liveIconKey(tileId))};
}

} // namespace orvane::plugins
