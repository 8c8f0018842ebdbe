#include "store/decks_text_cache.h"

#include "models/json.h"
#include "models/tile_for_phones.h"

namespace orvane {

const QString &DecksTextCache::text(const QList<Deck> &decks) const
{
    const bool same = m_version > 0 && decks.constData() == m_encoded.constData() && decks.size() == m_encoded.size();
    if (!same) {
        m_text = dumpJson(m_reader == Reader::phones ? decksForPhonesJson(decks) : decksToJson(decks));
        m_encoded = decks;
        ++m_version;
    }
    return m_text;
}

} // namespace orvane
