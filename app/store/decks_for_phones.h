#pragma once
// What phones that speak patches get after a change of the desktop's decks, computed
// once per change however many phones there are: the decks with each picture named by
// its content hash (a "deckSync" with a "digest"), the "deckPatch" from the decks of
// the change before, and the pictures themselves for "getPicture".
#include "models/deck.h"
#include "models/json.h"
#include "services/protocol.h"

#include <QHash>
#include <QList>
#include <QString>
#include <string>

namespace orvane {

class DecksForPhones {
public:
    // The texts for these decks, computed again only after they or the active id changed.
    const DeckTexts &texts(const QList<Deck> &decks, const QString &activeDeckId);
    // A picture of the decks last given to texts(), by its hash; null when none has it.
    const std::string *picture(const QString &hash) const;

private:
    // The hash of a tile's picture: the one known when the picture is unchanged.
    QString hashOf(const QString &tileId, const std::string &picture);
    Json patchFrom(const Json &before, const Json &after) const;

    QList<Deck> m_seen; // shares the decks' storage: the same storage is the same decks
    QString m_seenActive;
    bool m_computed = false;
    Json m_light = Json::array();           // the decks with pictures by hash, as last sent
    QHash<QString, std::string> m_pictures; // hash → Base64 picture, of the current decks
    QHash<QString, QString> m_hashOfTile;   // tile id → hash of its picture
    DeckTexts m_texts;
};

} // namespace orvane
