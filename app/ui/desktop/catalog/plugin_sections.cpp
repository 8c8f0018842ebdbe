#include "ui/desktop/catalog/plugin_sections.h"

#include "catalog/action_def_json.h"
#include "services/actions/plugins/plugin_tile.h"
#include "store/tile_picture.h"

#include <QVariantMap>

namespace orvane::ui {

ActionDef pluginActionDef(const plugins::PluginManifest &plugin, const plugins::PluginAction &action)
{
    Json config = {{plugins::kPluginKey, toStd(plugin.id)}, {plugins::kActionKey, toStd(action.name)}};
    for (const plugins::PluginField &field : action.fields)
        if (!field.defaultValue.is_null())
            config[toStd(field.key)] = field.defaultValue;
    if (!action.picture.isEmpty())
        config[kCustomImageKey] = action.picture.toBase64().toStdString();
    return ActionDef{ActionType::plugin,
                     action.label,
                     action.description.isEmpty() ? plugin.name : action.description,
                     action.icon.isEmpty() ? QStringLiteral("zap") : action.icon,
                     action.color,
                     std::move(config)};
}

QVariantList pluginSections(const plugins::PluginScan &scan, const QString &query)
{
    QVariantList sections;
    for (const plugins::PluginManifest &plugin : scan.plugins) {
        QVariantList entries;
        for (const plugins::PluginAction &action : plugin.actions) {
            if (!query.isEmpty() && !action.label.toLower().contains(query))
                continue;
            const ActionDef def = pluginActionDef(plugin, action);
            const QString picture = action.picture.isEmpty()
                ? QString()
                : QStringLiteral("data:image;base64,") + QString::fromLatin1(action.picture.toBase64());
            entries.append(
                QVariantMap{{QStringLiteral("entryKey"), QStringLiteral("plugin:%1/%2").arg(plugin.id, action.name)},
                            {QStringLiteral("label"), def.label},
                            {QStringLiteral("icon"), def.icon},
                            {QStringLiteral("picture"), picture},
                            {QStringLiteral("actionJson"), actionDefToJsonText(def)}});
        }
        if (!entries.isEmpty())
            sections.append(QVariantMap{{QStringLiteral("title"), plugin.name}, {QStringLiteral("entries"), entries}});
    }
    return sections;
}

QVariantList pluginProblems(const plugins::PluginScan &scan)
{
    QVariantList problems;
    for (const plugins::PluginProblem &problem : scan.problems)
        problems.append(
            QVariantMap{{QStringLiteral("folder"), problem.folder}, {QStringLiteral("error"), problem.error}});
    return problems;
}

} // namespace orvane::ui
