#pragma once
// The action catalogue, the first-run deck templates and the deck/tile makers.
#include "models/action_type.h"
#include "models/deck.h"
#include "models/json.h"
#include "models/tile.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace orvane {

struct ActionDef {
    ActionType type;
    QString label;
    QString description;
    QString icon;
    QString color;
    Json config; // default actionConfig of a new tile of this kind
    // The group the palette and the kind lists show it in, when not its kind's
    // (action_groups.h): a plug-in's entries name their plug-in. Not stored.
    QString group = {};
};

// The 37 fixed entries, in catalogue order (the last, `plugin`, stands for every
// plugin's actions).
const QList<ActionDef> &catalog();

// The first catalogue entry of the kind (for media: "Previous").
const ActionDef &actionDef(ActionType type);

// Icon names offered by the tile inspector (42, in order).
const QStringList &iconChoices();

struct TemplateDef {
    std::function<Deck()> build;
};

// "Creator", "Developer", "Meetings".
const QList<TemplateDef> &templates();

// "Media", "Desktop": the first decks of a desktop running the linux command set.
const QList<TemplateDef> &linuxTemplates();

// Every template of the command set's list ("linux"; any other name: the mac one)
// built once, in order.
QList<Deck> buildTemplateDecks(const QString &commandSet = QStringLiteral("mac"));

// Positions the tiles 0..n-1 and makes a deck with a fresh id and one clock reading.
Deck _deck(const QString &name, const QString &icon, QList<Tile> tiles);

// A tile with a fresh "tile" id, position 0 and no sound.
Tile _t(const QString &label, const QString &icon, const QString &color, ActionType type,
        std::optional<Json> config = std::nullopt, bool requiresConfirmation = false);

} // namespace orvane
