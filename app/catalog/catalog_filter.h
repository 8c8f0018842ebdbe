#pragma once
// What the catalogue palette lists: its tab, search, filter and sort rules.
#include "catalog/catalog.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

enum class CatalogTab { Apps = 0, Controls = 1 };
enum class AppFilter { All, Installed, System };
enum class AppSort { Alpha, Newest, Oldest };

// The palette's choices; `query` is already trimmed and lower-cased.
struct CatalogChoice {
    CatalogTab tab = CatalogTab::Apps;
    QString query;
    AppFilter filter = AppFilter::All;
    AppSort sort = AppSort::Alpha;
};

// The search field's text as a query: trimmed, lower-cased.
QString catalogQuery(const QString &searchText);

// The catalogue without its "Launch App" entries, in catalogue order.
QList<ActionDef> catalogControls();

// "all", "installed", "system"; nullopt for any other text.
std::optional<AppFilter> appFilterFromText(const QString &text);
QString appFilterText(AppFilter filter);

// "alpha", "newest", "oldest"; anything else sorts alphabetically.
AppSort appSortFromText(const QString &text);
QString appSortText(AppSort sort);

// An application entry's `isSystem` is true / its `modified` milliseconds (0 when absent).
bool isSystemApp(const ActionDef &def);
qint64 appModified(const ActionDef &def);

// The positions in `entries` (the list of the choice's tab) to show, in showing
// order. Controls keep their order; applications are filtered and sorted.
QList<qsizetype> filteredCatalogRows(const QList<ActionDef> &entries, const CatalogChoice &choice);

// The entries shown for the choice, taken from apps or controls by its tab.
QList<ActionDef> filteredCatalog(const QList<ActionDef> &apps, const QList<ActionDef> &controls,
                                 const CatalogChoice &choice);

} // namespace orvane
