#pragma once
// The entries of a page's right-click menu in the side bar. A page can be deleted
// only while there is another one.
#include <QString>
#include <QVariantList>

namespace orvane::ui {

// Each entry a map: "text" (shown), "action" ("rename", "autoSwitch" or "delete"),
// "danger" (drawn in red).
QVariantList pageMenuEntries(qsizetype deckCount);

// "Page " + (deckCount + 1): the name "New Page" gives.
QString nextPageName(qsizetype deckCount);

// "Page 2 · 5/8": a page entry's subtitle.
QString pageSubtitle(qsizetype index, qsizetype tileCount);

} // namespace orvane::ui
