#pragma once
// The decks' JSON text (dumpJson of decksToJson), encoded again only after the list
// changed: with custom images it is megabytes, and both the saved document and the
// "deckSync" message carry it.
#include "models/deck.h"

#include <QList>
#include <QString>

namespace orvane {

class DecksTextCache {
public:
    // Who reads the text: the saved document holds every setting, phones get the
    // decks without their secrets (models/tile_for_phones.h).
    enum class Reader { document, phones };
    explicit DecksTextCache(Reader reader = Reader::document) : m_reader(reader) {}

    const QString &text(const QList<Deck> &decks) const;
    // Goes up each time the text is encoded anew.
    quint64 version() const { return m_version; }

private:
    // A copy that shares the decks' storage. Any write to the store's list (QList
    // detaches on non-const access while shared) moves it to new storage, so the
    // same storage means the same decks, however the list was reached.
    Reader m_reader;
    mutable QList<Deck> m_encoded;
    mutable QString m_text;
    mutable quint64 m_version = 0;
};

} // namespace orvane
