/*
 * Builds edited copies of a tile, or of the list of steps inside a macro's configuration, and
 * leaves its inputs unchanged. An editor reads the steps with macroSteps, passes them through one
 * of the steps functions and puts the result back under "actions" with withConfigValue. Malformed
 * JSON is replaced by empty or default values, and an index out of range gives back an unchanged
 * copy.
 */
#include "store/tile_edits.h"

#include "catalog/catalog.h"
#include "store/tile_picture.h"

namespace orvane {

namespace {
// The sign is tested before the cast, which would turn -1 into a huge number. Three steps allow 0
// to 2.
bool validIndex(const Json &steps, int index) { return index >= 0 && size_t(index) < steps.size(); }

Json newStep(ActionType type)
{
    return Json{{"type", toStd(actionTypeName(type))}, {"config", actionDef(type).config}};
}
} // namespace

// The whole configuration is replaced by the new type's defaults, so values entered for the old
// type are lost.
Tile withActionType(const Tile &tile, ActionType type)
{
    return tile.copyWith({.actionType = type, .actionConfig = actionDef(type).config});
}

Tile withConfigValue(const Tile &tile, const std::string &key, Json value)
{
    // Setting a string key on an array or a number would throw, so those are replaced by an empty
    // object.
    Json config = tile.actionConfig.is_object() ? tile.actionConfig : Json::object();
    config[key] = std::move(value);
    return tile.copyWith({.actionConfig = std::move(config)});
}

Tile withoutCustomImage(const Tile &tile)
{
    Json config = tile.actionConfig;
    if (config.is_object())
        config.erase(kCustomImageKey);
    return tile.copyWith({.actionConfig = std::move(config)});
}

// " 42 " gives 42; "12px", empty text and numbers beyond 64 bits give 0.
qint64 wholeNumberOrZero(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

Json macroSteps(const Json &actionConfig)
{
    if (!actionConfig.is_object())
        return Json::array();
    const auto it = actionConfig.find("actions");
    return it != actionConfig.end() && it->is_array() ? *it : Json::array();
}

ActionType stepType(const Json &step)
{
    if (!step.is_object())
        return ActionType::openApp;
    return actionTypeFromString(textOf(step, "type", QStringLiteral("openApp")));
}

// Lets a step be used where a tile is expected; only type and configuration come from the step.
Tile stepTile(const Json &step)
{
    Json config = Json::object();
    if (step.is_object()) {
        const auto it = step.find("config");
        if (it != step.end() && it->is_object())
            config = *it;
    }
    return Tile{.id = QStringLiteral("temp"),
                .label = QStringLiteral("temp"),
                .icon = QStringLiteral("zap"),
                .color = QStringLiteral("ink"),
                .actionType = stepType(step),
                .actionConfig = std::move(config),
                .requiresConfirmation = false,
                .position = 0,
                .sound = std::nullopt};
}

// The step is replaced whole, so its old configuration goes too.
Json stepsWithKind(const Json &steps, int index, ActionType type)
{
    Json list = steps;
    if (validIndex(list, index))
        list[size_t(index)] = newStep(type);
    return list;
}

Json stepsWithConfig(const Json &steps, int index, const Json &config)
{
    Json list = steps;
    if (!validIndex(list, index))
        return list;
    // The step keeps its type. One that was not an object ends up without a type, which stepType
    // reads as openApp.
    Json step = list[size_t(index)].is_object() ? list[size_t(index)] : Json::object();
    step["config"] = config;
    list[size_t(index)] = std::move(step);
    return list;
}

Json stepsWithout(const Json &steps, int index)
{
    Json list = steps;
    if (validIndex(list, index))
        list.erase(list.begin() + index);
    return list;
}

Json stepsWithNewStep(const Json &steps)
{
    Json list = steps.is_array() ? steps : Json::array();
    list.push_back(newStep(ActionType::openApp));
    return list;
}

} // namespace orvane
