// First-run deck templates and the deck/tile makers they use.
#include "catalog/catalog.h"
#include "ids.h"

namespace orvane {

// Positions come from the list order, so whatever a tile carried before is overwritten; _t can
// therefore leave 0 in each. Six tiles get 0 to 5, and an empty list skips the loop.
Deck _deck(const QString &name, const QString &icon, QList<Tile> tiles)
{
    for (qsizetype i = 0; i < tiles.size(); ++i)
        tiles[i].position = i;
    // The clock is read once so that createdAt and updatedAt are equal in a new deck.
    const qint64 now = _now();
    Deck deck;
    deck.id = uid(QStringLiteral("deck"));
    deck.name = name;
    deck.icon = icon;
    deck.tiles = std::move(tiles);
    deck.createdAt = now;
    deck.updatedAt = now;
    deck.targetApp = std::nullopt;
    deck.theme = QStringLiteral("default");
    return deck;
}

Tile _t(const QString &label, const QString &icon, const QString &color, ActionType type, std::optional<Json> config,
        bool requiresConfirmation)
{
    Tile tile;
    tile.id = uid(QStringLiteral("tile"));
    tile.label = label;
    tile.icon = icon;
    tile.color = color;
    tile.actionType = type;
    // Without a config the tile gets an empty object, not a JSON null, so actionConfig is an
    // object even for kinds that need no settings.
    tile.actionConfig = config ? std::move(*config) : Json::object();
    tile.requiresConfirmation = requiresConfirmation;
    tile.position = 0;
    tile.sound = std::nullopt;
    return tile;
}

namespace {

// The order written here is the order on the deck: Record takes position 0 and Clip marker 5.
// Icons are names for iconFor, not glyphs, so "clapper" is drawn as "movie_creation_outlined".
Deck buildCreator()
{
    using T = ActionType;
    return _deck(QStringLiteral("Creator"), QStringLiteral("clapper"),
                 {
                     _t("Record", "video", "coral", T::shortcut, Json{{"shortcutName", "Start Recording"}}, true),
                     _t("Camera", "camera", "blue", T::toggleCamera),
                     _t("OBS Studio", "appWindow", "ink", T::openApp, Json{{"appName", "OBS"}}),
                     _t("Export", "download", "teal", T::shortcut, Json{{"shortcutName", "Export Project"}}, true),
                     _t("Final Cut", "appWindow", "violet", T::openApp, Json{{"appName", "Final Cut Pro"}}),
                     _t("Clip marker", "hash", "amber", T::shortcut, Json{{"shortcutName", "Add Marker"}}),
                 });
}

Deck buildDeveloper() { return _deck(QStringLiteral("Developer"), QStringLiteral("code"), {}); }

Deck buildMeetings() { return _deck(QStringLiteral("Meetings"), QStringLiteral("monitorPlay"), {}); }

} // namespace

// Holds the builder functions rather than finished decks, so ids and times are made when a
// template is built, not when this list is first used.
const QList<TemplateDef> &templates()
{
    static const QList<TemplateDef> list = {{buildCreator}, {buildDeveloper}, {buildMeetings}};
    return list;
}

// Follows the order of templates(). A second call makes new decks with newly drawn ids, not copies
// of the first ones.
QList<Deck> buildTemplateDecks()
{
    QList<Deck> decks;
    for (const TemplateDef &t : templates())
        decks.append(t.build());
    return decks;
}

} // namespace orvane
