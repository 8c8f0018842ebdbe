#include "ui/desktop/inspector/plugin_form.h"

#include "services/actions/plugins/installed_plugins.h"
#include "services/actions/plugins/plugin_tile.h"

namespace orvane::ui {

namespace {

using Kind = FormField::Kind;
using plugins::FieldKind;

// The modifiers of a combination text, as the hotkey field's keys name them.
constexpr std::pair<const char *, const char *> kModifiers[] = {
    {"super", "hotkeyCmd"}, {"shift", "hotkeyShift"}, {"alt", "hotkeyOpt"}, {"ctrl", "hotkeyCtrl"}};

FormField note(QString text) { return FormField{.kind = Kind::note, .key = {}, .label = std::move(text)}; }

FormField fieldFor(const plugins::PluginField &f, const Json &config)
{
    const std::string key = toStd(f.key);
    const auto stored = config.is_object() ? config.find(key) : config.end();
    const Json value = stored != config.end() && !stored->is_null() ? *stored : f.defaultValue;
    const QString text = value.is_null() ? QString() : anyToText(value);
    FormField field{.key = key, .label = f.label, .hint = f.hint};
    field.multiline = f.multiline;
    switch (f.kind) {
    case FieldKind::text:
        field.kind = Kind::text;
        field.text = text;
        break;
    case FieldKind::number:
        field.kind = Kind::number;
        field.text = text;
        break;
    case FieldKind::secret:
        // Never shown back: only whether one is stored.
        field.kind = Kind::password;
        field.hasValue = !text.isEmpty();
        if (field.hasValue)
            field.hint = QStringLiteral("Saved \u2014 type to replace");
        break;
    case FieldKind::toggle:
        field.kind = Kind::toggle;
        field.hasValue = value.is_boolean() && value.get<bool>();
        break;
    case FieldKind::choice:
        field.kind = Kind::choice;
        for (const auto &[choiceValue, choiceLabel] : f.choices) {
            if (choiceValue == text)
                field.chosen = int(field.choices.size());
            field.choices.append({choiceValue, choiceLabel, {}});
        }
        break;
    case FieldKind::hotkey:
        field.kind = Kind::hotkey;
        field.hotkey = hotkeyFromCombination(text);
        break;
    }
    return field;
}

} // namespace

std::vector<FormField> pluginForm(const Tile &tile)
{
    const QString pluginId = plugins::pluginIdOf(tile);
    const plugins::PluginManifest *plugin = plugins::installedPlugins().find(pluginId);
    if (!plugin)
        return {note(QStringLiteral("The plugin \u201c%1\u201d is not installed.").arg(pluginId))};
    const plugins::PluginAction *action = plugin->action(plugins::actionNameOf(tile));
    if (!action)
        return {note(QStringLiteral("The plugin \u201c%1\u201d has no action \u201c%2\u201d.")
                         .arg(plugin->name, plugins::actionNameOf(tile)))};
    std::vector<FormField> form{note(QStringLiteral("%1 \u2014 from the plugin \u201c%2\u201d %3")
                                         .arg(action->label, plugin->name, plugin->version))};
    for (const plugins::PluginField &f : action->fields)
        form.push_back(fieldFor(f, tile.actionConfig));
    return form;
}

Json hotkeyFromCombination(const QString &combination)
{
    Json hotkey = {
        {"hotkeyKey", ""}, {"hotkeyCmd", false}, {"hotkeyShift", false}, {"hotkeyOpt", false}, {"hotkeyCtrl", false}};
    const QStringList words = combination.split(u'+', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString word = words[i].trimmed().toLower();
        bool modifier = false;
        for (const auto &[name, key] : kModifiers)
            if (i + 1 < words.size() && word == QLatin1String(name)) {
                hotkey[key] = true;
                modifier = true;
            }
        if (!modifier)
            hotkey["hotkeyKey"] = toStd(words[i].trimmed());
    }
    return hotkey;
}

QString combinationFromHotkey(const QVariantMap &values)
{
    QStringList words;
    for (const auto &[name, key] : kModifiers)
        if (values.value(QLatin1String(key)).toBool())
            words << QLatin1String(name);
    const QString key = values.value(QStringLiteral("hotkeyKey")).toString();
    if (key.isEmpty())
        return {};
    words << key;
    return words.join(u'+');
}

} // namespace orvane::ui
