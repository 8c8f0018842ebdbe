#include "store/decks_for_phones.h"

#include "models/tile_for_phones.h"

#include "services/protocol.h"
#include "store/tile_picture.h"

#include <QCryptographicHash>
#include <QSet>

namespace orvane {

namespace {
// Which of an earlier deck's tiles a phone can keep: the first of each id, as the
// phone looks it up.
const Json *firstTile(const Json &deck, const Json &id)
{
    for (const Json &tile : deck["tiles"])
        if (tile["id"] == id)
            return &tile;
    return nullptr;
}
} // namespace

QString DecksForPhones::hashOf(const QString &tileId, const std::string &picture)
{
    // Most changes keep most pictures: comparing the bytes costs far less than hashing them.
    const QString known = m_hashOfTile.value(tileId);
    if (const auto it = m_pictures.constFind(known); !known.isEmpty() && it != m_pictures.cend() && *it == picture)
        return known;
    const QString hash = pictureHash(picture);
    m_hashOfTile.insert(tileId, hash);
    m_pictures.insert(hash, picture);
    return hash;
}

const DeckTexts &DecksForPhones::texts(const QList<Deck> &decks, const QString &activeDeckId)
{
    if (m_computed && decks.constData() == m_seen.constData() && decks.size() == m_seen.size()
        && activeDeckId == m_seenActive)
        return m_texts;

    Json light = Json::array();
    QSet<QString> used;
    for (const Deck &deck : decks) {
        Deck header = deck;
        header.tiles.clear(); // shared storage: nothing is copied
        Json lightDeck = header.toJson();
        Json tiles = Json::array();
        for (const Tile &tile : deck.tiles) {
            const auto picture = tile.actionConfig.find(kCustomImageKey);
            if (picture == tile.actionConfig.end() || !picture->is_string()) {
                tiles.push_back(tileForPhones(tile));
                continue;
            }
            const QString hash = hashOf(tile.id, picture->get_ref<const std::string &>());
            used.insert(hash);
            Json hashed = tileWithPictureHash(tile, hash);
            removeSecrets(hashed);
            tiles.push_back(std::move(hashed));
        }
        lightDeck["tiles"] = std::move(tiles);
        light.push_back(std::move(lightDeck));
    }
    m_pictures.removeIf([&used](QHash<QString, std::string>::iterator it) { return !used.contains(it.key()); });
    m_hashOfTile.removeIf([&used](QHash<QString, QString>::iterator it) { return !used.contains(it.value()); });

    const QString lightDecksText = dumpJson(light);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(lightDecksText.toUtf8());
    digest.addData(activeDeckId.toUtf8());
    DeckTexts next;
    next.digest = QString::fromLatin1(digest.result().toHex());
    next.base = m_computed ? m_texts.digest : QString();
    next.light = Msg::deckSyncText(lightDecksText, activeDeckId, next.digest);
    if (!next.base.isEmpty()) {
        const QString patch = dumpJson(Msg::deckPatch(next.base, next.digest, patchFrom(m_light, light), activeDeckId));
        if (patch.size() < next.light.size())
            next.patch = patch;
    }

    m_light = std::move(light);
    m_texts = std::move(next);
    m_seen = decks;
    m_seenActive = activeDeckId;
    m_computed = true;
    return m_texts;
}

Json DecksForPhones::patchFrom(const Json &before, const Json &after) const
{
    QHash<QString, const Json *> earlier;
    for (const Json &deck : before)
        earlier.insert(toQString(deck["id"].get<std::string>()), &deck);
    Json decks = Json::array();
    for (const Json &deck : after) {
        const Json *old = earlier.value(toQString(deck["id"].get<std::string>()));
        if (old && *old == deck) {
            decks.push_back(deck["id"]); // the phone keeps the deck it holds
            continue;
        }
        Json changed = deck;
        Json tiles = Json::array();
        for (const Json &tile : deck["tiles"]) {
            const Json *kept = old ? firstTile(*old, tile["id"]) : nullptr;
            tiles.push_back(kept && *kept == tile ? tile["id"] : tile);
        }
        changed["tiles"] = std::move(tiles);
        decks.push_back(std::move(changed));
    }
    return decks;
}

const std::string *DecksForPhones::picture(const QString &hash) const
{
    const auto it = m_pictures.constFind(hash);
    return it == m_pictures.cend() ? nullptr : &*it;
}

} // namespace orvane
