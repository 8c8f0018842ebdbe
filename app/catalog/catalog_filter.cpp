#include "catalog/catalog_filter.h"

#include "catalog/action_groups.h"

#include <algorithm>

namespace orvane {

QString catalogQuery(const QString &searchText) { return searchText.trimmed().toLower(); }

QList<ActionDef> catalogControls()
{
    QList<ActionDef> controls;
    for (const ActionDef &def : catalog())
        if (def.type != ActionType::openApp && def.type != ActionType::plugin)
            controls.append(def);
    return groupedByAction(std::move(controls));
}

bool isSystemApp(const ActionDef &def)
{
    if (!def.config.is_object())
        return false;
    const auto found = def.config.find("isSystem");
    // The type is tested before get<bool>(), so a missing or mistyped value counts as not system.
    return found != def.config.end() && found->is_boolean() && found->get<bool>();
}

qint64 appModified(const ActionDef &def)
{
    if (!def.config.is_object())
        return 0;
    const auto found = def.config.find("modified");
    // A missing, fractional or text value gives 0, which sorts as the oldest: last under Newest,
    // first under Oldest.
    return found != def.config.end() && found->is_number_integer() ? found->get<qint64>() : 0;
}

namespace {

bool passesFilter(const ActionDef &def, AppFilter filter)
{
    switch (filter) {
    case AppFilter::System: return isSystemApp(def);
    case AppFilter::Installed: return !isSystemApp(def);
    case AppFilter::All: break;
    }
    return true;
}

// Reorders positions, never the entries. With labels "Safari", "mail" and "Books", the rows 0, 1,
// 2 become 2, 1, 0 under Alpha. The sorts are stable, so equal keys keep their catalogue order.
void sortApps(QList<qsizetype> &rows, const QList<ActionDef> &entries, AppSort sort)
{
    if (sort == AppSort::Alpha) {
        // Lower-cased once per entry rather than once per comparison.
        QList<QString> keys(entries.size());
        // Keys are indexed by position in entries, not by place in rows, so the list spans all
        // entries although only the surviving rows are filled in.
        for (qsizetype row : std::as_const(rows))
            keys[row] = entries[row].label.toLower();
        std::stable_sort(rows.begin(), rows.end(), [&](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
        return;
    }
    const bool newestFirst = sort == AppSort::Newest;
    std::stable_sort(rows.begin(), rows.end(), [&](qsizetype a, qsizetype b) {
        const qint64 ma = appModified(entries[a]), mb = appModified(entries[b]);
        return newestFirst ? ma > mb : ma < mb;
    });
}

} // namespace

QList<qsizetype> filteredCatalogRows(const QList<ActionDef> &entries, const CatalogChoice &choice)
{
    const bool apps = choice.tab == CatalogTab::Apps;
    QList<qsizetype> rows;
    rows.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ActionDef &def = entries[i];
        if (apps && !passesFilter(def, choice.filter))
            continue;
        // Only the label is lower-cased here; a query holding capitals would match nothing, so it
        // must come through catalogQuery().
        if (!choice.query.isEmpty() && !def.label.toLower().contains(choice.query))
            continue;
        rows.append(i);
    }
    if (apps)
        sortApps(rows, entries, choice.sort);
    return rows;
}

QList<ActionDef> filteredCatalog(const QList<ActionDef> &apps, const QList<ActionDef> &controls,
                                 const CatalogChoice &choice)
{
    const QList<ActionDef> &entries = choice.tab == CatalogTab::Controls ? controls : apps;
    QList<ActionDef> shown;
    for (qsizetype row : filteredCatalogRows(entries, choice))
        shown.append(entries[row]);
    return shown;
}

} // namespace orvane
