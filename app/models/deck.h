#pragma once
// A named page of tiles.
#include "models/json.h"
#include "models/tile.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

// A deck's places: a slot shows the first tile (in deck order) whose position is its
// number, so tiles at other positions are never shown.
inline constexpr int kDeckSlots = 8;

struct Deck {
    QString id;
    QString name;
    QString icon;
    QList<Tile> tiles;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    std::optional<QString> targetApp;
    QString theme = QStringLiteral("default");

    Json toJson() const;
    // A bad tile is skipped with a console line; a bad deck field throws DecodeError.
    static Deck fromJson(const Json &json);

    bool operator==(const Deck &) const = default;
};

Json decksToJson(const QList<Deck> &decks);

} // namespace orvane
