#pragma once
// What phones are sent of a tile: all of it but the secrets among its settings (an
// access token, a password, web-hook headers, a plugin's own settings). The desktop runs its own stored copy,
// so a phone never needs them, and a phone keeps what it gets in storage of its own.
#include "models/deck.h"
#include "models/json.h"
#include "models/tile.h"

#include <QList>

namespace orvane {

// True for an actionConfig key whose value is a secret.
bool isSecretSetting(const std::string &key);
// Takes the secrets out of a tile's JSON (its "actionConfig"), in place; of a plugin
// tile, every setting of the plugin's own.
void removeSecrets(Json &tileJson);
Json tileForPhones(const Tile &tile);
// decksToJson, each tile as tileForPhones gives it.
Json decksForPhonesJson(const QList<Deck> &decks);

} // namespace orvane
