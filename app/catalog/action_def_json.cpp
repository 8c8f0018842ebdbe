/*
 * Writes a catalogue entry as a JSON object and rebuilds one from such text, handing back nothing
 * when the text does not fit. Both directions use the same six keys, so a key renamed in one must
 * be renamed in the other.
 */
#include "catalog/action_def_json.h"

namespace orvane {

QString actionDefToJsonText(const ActionDef &def)
{
    Json json = Json::object();
    json["type"] = toStd(actionTypeName(def.type));
    json["label"] = toStd(def.label);
    json["description"] = toStd(def.description);
    json["icon"] = toStd(def.icon);
    json["color"] = toStd(def.color);
    // The reader refuses a config that is not an object, so an empty object stands in for anything
    // else.
    json["config"] = def.config.is_object() ? def.config : Json::object();
    return dumpJson(json);
}

std::optional<ActionDef> actionDefFromJsonText(const QString &text)
{
    const std::optional<Json> json = parseJson(text);
    if (!json || !json->is_object())
        return std::nullopt;
    auto textField = [&](const char *key) -> std::optional<QString> {
        const auto found = json->find(key);
        if (found == json->end() || !found->is_string())
            return std::nullopt;
        return toQString(found->get<std::string>());
    };
    const auto type = textField("type"), label = textField("label"), icon = textField("icon"),
               color = textField("color");
    const auto config = json->find("config");
    if (!type || !label || !icon || !color || config == json->end() || !config->is_object())
        return std::nullopt;
    const ActionType kind = actionTypeFromString(*type);
    // An unknown name still yields some kind, so converting back and comparing is what rejects it.
    if (actionTypeName(kind) != *type)
        return std::nullopt;
    // Only the description may be absent or mistyped; it then becomes empty.
    return ActionDef{kind, *label, textField("description").value_or(QString()), *icon, *color, *config};
}

} // namespace orvane
