// The desktop's first run: whether the user chose to set up decks before pairing.
#include "store/app_store.h"

#include "store/preferences_store.h"

namespace orvane {

namespace {
// Kept beside the document, not in it: it is this desktop's choice, never a phone's.
const QString kDecksFirstKey = QStringLiteral("orvane.desktop.decksFirst");
} // namespace

bool AppStore::decksBeforePairing() const
{
    return isMac && m_prefs && m_prefs->getString(kDecksFirstKey) == QLatin1String("true");
}

void AppStore::setUpDecksFirst()
{
    if (!isMac || decksBeforePairing())
        return;
    m_prefs->setStringNow(kDecksFirstKey, QStringLiteral("true"));
    announce();
}

} // namespace orvane
