#pragma once
// What the catalogue palette lists: its tab, search, filter and sort rules.
#include "catalog/catalog.h"

#include <QList>
#include <QObject>
#include <QString>

namespace orvane {

// The palette's choices; QML reads them on CatalogModel (CatalogModel.Installed).
namespace catalog_choice {
Q_NAMESPACE
enum class Tab { Apps, Controls };
Q_ENUM_NS(Tab)
enum class Filter { All, Installed, System };
Q_ENUM_NS(Filter)
enum class Sort { Alpha, Newest, Oldest };
Q_ENUM_NS(Sort)
} // namespace catalog_choice

using CatalogTab = catalog_choice::Tab;
using AppFilter = catalog_choice::Filter;
using AppSort = catalog_choice::Sort;

// What the palette shows; `query` is already trimmed and lower-cased.
struct CatalogChoice {
    CatalogTab tab = CatalogTab::Apps;
    QString query;
    AppFilter filter = AppFilter::All;
    AppSort sort = AppSort::Alpha;
};

// The search field's text as a query: trimmed, lower-cased.
QString catalogQuery(const QString &searchText);

// The catalogue without its "Launch App" and plugin entries, by group (action_groups.h),
// in catalogue order within each.
QList<ActionDef> catalogControls();

// An application entry's `isSystem` is true / its `modified` milliseconds (0 when absent).
bool isSystemApp(const ActionDef &def);
qint64 appModified(const ActionDef &def);

// The positions in `entries` (the list of the choice's tab) to show, in showing
// order. Controls keep their grouped order; applications are filtered and sorted.
QList<qsizetype> filteredCatalogRows(const QList<ActionDef> &entries, const CatalogChoice &choice);

// The entries shown for the choice, taken from apps or controls by its tab.
QList<ActionDef> filteredCatalog(const QList<ActionDef> &apps, const QList<ActionDef> &controls,
                                 const CatalogChoice &choice);

} // namespace orvane
