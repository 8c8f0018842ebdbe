/*
 * Converts decks and their tiles to and from JSON. Reading is lenient about single tiles and
 * strict about the deck itself: a tile that fails to decode is logged and dropped, while a bad
 * deck field throws to the caller.
 */
#include "models/deck.h"

#include "logging.h"

#include <QDebug>

namespace orvane {

Json Deck::toJson() const
{
    Json j = Json::object();
    j["id"] = toStd(id);
    j["name"] = toStd(name);
    j["icon"] = toStd(icon);
    Json list = Json::array();
    for (const Tile &t : tiles)
        list.push_back(t.toJson());
    j["tiles"] = std::move(list);
    j["createdAt"] = createdAt;
    j["updatedAt"] = updatedAt;
    // An unset targetApp leaves the key out instead of writing null; fromJson reads both as unset.
    if (targetApp)
        j["targetApp"] = toStd(*targetApp);
    j["theme"] = toStd(theme);
    return j;
}

Deck Deck::fromJson(const Json &json)
{
    if (!json.is_object())
        throw DecodeError("a deck must be an object");
    Deck d;
    // Tiles first: a bad tile costs only itself.
    if (!field::isMissing(json, "tiles")) {
        // The isMissing check must come first: indexing a const Json with an absent key is
        // undefined.
        const Json &list = json["tiles"];
        if (!list.is_array())
            throw DecodeError(std::string("\"tiles\" must be a list, got ") + list.type_name());
        for (const Json &element : list) {
            try {
                // Tiles keep their stored positions, so a skipped one can leave a gap: 0, 1, 2
                // becomes 0, 2 if the middle one is bad.
                d.tiles.append(Tile::fromJson(element));
            } catch (const std::exception &e) {
                qCWarning(lcModel).noquote() << "Skipping corrupt tile: " + QString::fromUtf8(e.what());
            }
        }
    }
    d.id = field::requireText(json, "id");
    d.name = field::requireText(json, "name");
    d.icon = field::requireText(json, "icon");
    d.createdAt = field::integer(json, "createdAt", 0);
    d.updatedAt = field::integer(json, "updatedAt", 0);
    d.targetApp = field::optionalText(json, "targetApp");
    d.theme = field::text(json, "theme", QStringLiteral("default"));
    return d;
}

Json decksToJson(const QList<Deck> &decks)
{
    Json list = Json::array();
    for (const Deck &d : decks)
        list.push_back(d.toJson());
    return list;
}

} // namespace orvane
