#include "models/tile_for_phones.h"

#include "models/picture_ref.h"

#include <array>
#include <string_view>

namespace orvane {

bool isSecretSetting(const std::string &key)
{
    static constexpr std::array<std::string_view, 3> kSecrets{"smartHomeToken", "obsPassword", "headers"};
    for (const std::string_view secret : kSecrets)
        if (key == secret)
            return true;
    return false;
}

namespace {

// A plugin's settings are for its program alone (any of them may be a secret its
// manifest names): phones keep which plugin and action it is, and its picture.
bool isPluginOwnSetting(const std::string &key)
{
    return key != "plugin" && key != "action" && key != kCustomImageKey && key != kCustomImageHashKey;
}

} // namespace

void removeSecrets(Json &tileJson)
{
    const auto config = tileJson.find("actionConfig");
    if (config == tileJson.end() || !config->is_object())
        return;
    const auto kind = tileJson.find("actionType");
    const bool plugin = kind != tileJson.end() && kind->is_string() && kind->get_ref<const std::string &>() == "plugin";
    for (auto it = config->begin(); it != config->end();)
        it = isSecretSetting(it.key()) || (plugin && isPluginOwnSetting(it.key())) ? config->erase(it) : std::next(it);
}

Json tileForPhones(const Tile &tile)
{
    Json json = tile.toJson();
    removeSecrets(json);
    return json;
}

Json decksForPhonesJson(const QList<Deck> &decks)
{
    Json list = decksToJson(decks);
    for (Json &deck : list) {
        const auto tiles = deck.find("tiles");
        if (tiles == deck.end() || !tiles->is_array())
            continue;
        for (Json &tile : *tiles)
            removeSecrets(tile);
    }
    return list;
}

} // namespace orvane
