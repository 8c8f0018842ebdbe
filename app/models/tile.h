#pragma once
// One button of a deck.
#include "models/action_type.h"
#include "models/json.h"

#include <QString>
#include <optional>

namespace orvane {

// Arguments of Tile::copyWith; a field left empty keeps the tile's value.
// `sound` is doubly optional: leave it out to keep the sound, pass
// std::optional<QString>{} to clear it.
struct TileChanges {
    std::optional<QString> label;
    std::optional<QString> icon;
    std::optional<QString> color;
    std::optional<ActionType> actionType;
    std::optional<Json> actionConfig;
    std::optional<qint64> position;
    std::optional<bool> requiresConfirmation;
    std::optional<std::optional<QString>> sound;
};

struct Tile {
    QString id;
    QString label;
    QString icon;
    QString color;
    ActionType actionType = ActionType::openApp;
    Json actionConfig = Json::object();
    bool requiresConfirmation = false;
    qint64 position = 0;
    std::optional<QString> sound;

    Json toJson() const;
    // Throws DecodeError on a missing required field or a wrong type.
    static Tile fromJson(const Json &json);

    // A new tile with the same id. actionConfig is always a fresh copy, so
    // the new tile never shares its map with this one.
    Tile copyWith(const TileChanges &changes = {}) const;

    bool operator==(const Tile &) const = default;
};

} // namespace orvane
