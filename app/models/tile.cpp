/*
 * Converts a tile to and from JSON and derives edited tiles from existing ones. Decoding is strict
 * about the identifying and display fields and lenient about the rest.
 */
#include "models/tile.h"

namespace orvane {

Json Tile::toJson() const
{
    Json j = Json::object();
    j["id"] = toStd(id);
    j["label"] = toStd(label);
    j["icon"] = toStd(icon);
    j["color"] = toStd(color);
    j["actionType"] = toStd(actionTypeName(actionType));
    j["actionConfig"] = actionConfig;
    j["requiresConfirmation"] = requiresConfirmation;
    j["position"] = position;
    // A tile without sound writes an explicit null, which optionalText reads back as no sound.
    j["sound"] = sound ? Json(toStd(*sound)) : Json(nullptr);
    return j;
}

Tile Tile::fromJson(const Json &json)
{
    if (!json.is_object())
        throw DecodeError("a tile must be an object");
    Tile t;
    t.id = field::requireText(json, "id");
    t.label = field::requireText(json, "label");
    t.icon = field::requireText(json, "icon");
    t.color = field::requireText(json, "color");
    t.actionType = actionTypeFromString(field::requireText(json, "actionType"));
    // The check must precede the lookup: on a const object, operator[] requires the key to exist.
    // When missing, the config stays the empty object.
    if (!field::isMissing(json, "actionConfig")) {
        const Json &config = json["actionConfig"];
        if (!config.is_object())
            throw DecodeError(std::string("\"actionConfig\" must be an object, got ") + config.type_name());
        t.actionConfig = config;
    }
    t.requiresConfirmation = field::boolean(json, "requiresConfirmation", false);
    t.position = field::integer(json, "position", 0);
    t.sound = field::optionalText(json, "sound");
    return t;
}

Tile Tile::copyWith(const TileChanges &c) const
{
    Tile t;
    // TileChanges has no id, so an edited tile keeps its identity.
    t.id = id;
    t.label = c.label.value_or(label);
    t.icon = c.icon.value_or(icon);
    t.color = c.color.value_or(color);
    t.actionType = c.actionType.value_or(actionType);
    t.actionConfig = c.actionConfig.value_or(actionConfig);
    t.position = c.position.value_or(position);
    t.requiresConfirmation = c.requiresConfirmation.value_or(requiresConfirmation);
    // Only the outer optional is tested: with sound "ping", no change keeps "ping", while a set
    // outer holding an empty inner clears it.
    t.sound = c.sound.has_value() ? *c.sound : sound;
    return t;
}

} // namespace orvane
