#include "ui/desktop/catalog/catalog_model.h"

#include "catalog/action_def_json.h"
#include "catalog/action_groups.h"
#include "catalog/catalog_grid.h"
#include "ui/desktop/catalog/plugin_sections.h"

namespace orvane::ui {

CatalogModel::CatalogModel(QObject *parent) : CatalogModel(new InstalledAppsSource(scanWithRows), parent) {}

CatalogModel::CatalogModel(InstalledAppsSource *source, QObject *parent)
    : KeyedListModel({{EntryKeyRole, "entryKey"},
                      {LabelRole, "label"},
                      {IconRole, "icon"},
                      {ActionTypeRole, "actionType"},
                      {AppPathRole, "appPath"},
                      {IsSystemRole, "isSystem"},
                      {ActionJsonRole, "actionJson"},
                      {DescriptionRole, "description"},
                      {GroupRole, "group"}},
                     EntryKeyRole, parent),
      m_source(source), m_controls(catalogControls()), m_controlRows(rowsFor(m_controls, QStringLiteral("control:")))
{
    m_source->setParent(this);
    connect(m_source, &InstalledAppsSource::scanned, this, &CatalogModel::appsScanned);
    connect(m_source, &InstalledAppsSource::scanningChanged, this, &CatalogModel::loadingChanged);
    choiceChanged();
}

InstalledAppsSource::Scan CatalogModel::scanWithRows()
{
    InstalledAppsSource::Scan scan = installedAppsScan();
    scan.prepared = QVariant::fromValue(rowsFor(scan.apps, QStringLiteral("app:")));
    return scan;
}

QList<KeyedListModel::Row> CatalogModel::rowsFor(const QList<ActionDef> &entries, const QString &keyPrefix)
{
    QList<Row> rows;
    rows.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ActionDef &def = entries[i];
        QString appPath;
        if (def.type == ActionType::openApp)
            appPath = textOf(def.config, "appPath");
        // Applications are told apart by name (one entry per name); controls by
        // their place in the catalogue.
        const QString key = keyPrefix + (def.type == ActionType::openApp ? def.label : QString::number(i));
        rows.append({{EntryKeyRole, key},
                     {LabelRole, def.label},
                     {IconRole, def.icon},
                     {ActionTypeRole, actionTypeName(def.type)},
                     {AppPathRole, appPath},
                     {IsSystemRole, isSystemApp(def)},
                     {ActionJsonRole, actionDefToJsonText(def)},
                     {DescriptionRole, def.description},
                     {GroupRole, def.type == ActionType::openApp ? QString() : groupTitleOf(def)}});
    }
    return rows;
}

void CatalogModel::setTab(CatalogTab tab)
{
    if (tab == m_choice.tab)
        return;
    m_choice.tab = tab;
    // A new tab starts with an empty search.
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        m_choice.query.clear();
        Q_EMIT searchTextChanged();
    }
    choiceChanged();
    Q_EMIT tabChanged();
}

void CatalogModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    m_choice.query = catalogQuery(text);
    choiceChanged();
    Q_EMIT searchTextChanged();
}

void CatalogModel::setFilter(AppFilter filter)
{
    if (filter == m_choice.filter)
        return;
    m_choice.filter = filter;
    choiceChanged();
    Q_EMIT filterChanged();
}

void CatalogModel::setSort(AppSort sort)
{
    if (sort == m_choice.sort)
        return;
    m_choice.sort = sort;
    choiceChanged();
    Q_EMIT sortChanged();
}

void CatalogModel::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    // The list does not depend on it, but a new flag retries an empty scan.
    ensureLoaded();
    Q_EMIT compactChanged();
}

void CatalogModel::ensureLoaded()
{
    if (m_apps.isEmpty() && !m_source->isScanning())
        m_source->rescan();
}

void CatalogModel::appsScanned()
{
    m_apps = m_source->apps();
    const QVariant &prepared = m_source->prepared();
    m_appRows = prepared.metaType() == QMetaType::fromType<QList<Row>>() ? prepared.value<QList<Row>>() : QList<Row>();
    if (m_appRows.size() != m_apps.size())
        m_appRows = rowsFor(m_apps, QStringLiteral("app:"));
    rebuild();
}

void CatalogModel::rebuild()
{
    const bool apps = m_choice.tab == CatalogTab::Apps;
    const QList<Row> &all = apps ? m_appRows : m_controlRows;
    QList<Row> rows;
    bool selectionShown = false;
    for (qsizetype i : filteredCatalogRows(apps ? m_apps : m_controls, m_choice)) {
        rows.append(all[i]);
        selectionShown = selectionShown || all[i].value(EntryKeyRole).toString() == m_selectedKey;
    }
    show(rows);
    // The shown rows are in group order already: each group is one run of them.
    QVariantList groups;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString title = rows[i].value(GroupRole).toString();
        if (groups.isEmpty() || groups.last().toMap().value(QStringLiteral("title")).toString() != title)
            groups.append(QVariantMap{{QStringLiteral("title"), title},
                                      {QStringLiteral("first"), int(i)},
                                      {QStringLiteral("count"), 0},
                                      {QStringLiteral("keys"), QStringList()}});
        QVariantMap last = groups.last().toMap();
        last[QStringLiteral("count")] = last.value(QStringLiteral("count")).toInt() + 1;
        // The keys tell a group of other entries from one of the same size.
        last[QStringLiteral("keys")] = last.value(QStringLiteral("keys")).toStringList()
            << rows[i].value(EntryKeyRole).toString();
        groups.last() = last;
    }
    if (groups != m_groups) {
        m_groups = std::move(groups);
        Q_EMIT groupsChanged();
    }
    const QVariantList sections = m_choice.tab == CatalogTab::Controls
        ? orvane::ui::pluginSections(plugins::installedPlugins(), m_choice.query)
        : QVariantList();
    if (sections != m_pluginSections) {
        m_pluginSections = sections;
        Q_EMIT pluginSectionsChanged();
    }
    for (const QVariant &section : m_pluginSections)
        for (const QVariant &entry : section.toMap().value(QStringLiteral("entries")).toList())
            selectionShown = selectionShown || entry.toMap().value(QStringLiteral("entryKey")) == m_selectedKey;
    // What cannot be seen cannot stay picked.
    if (!selectionShown)
        setSelection({}, {});
}

void CatalogModel::show(const QList<Row> &rows)
{
    QHash<QString, qsizetype> shownAt;
    shownAt.reserve(m_shownKeys.size());
    for (qsizetype i = 0; i < m_shownKeys.size(); ++i)
        shownAt.insert(m_shownKeys[i], i);
    QStringList keys;
    keys.reserve(rows.size());
    qsizetype kept = 0, lastAt = -1;
    bool reordered = false;
    for (const Row &row : rows) {
        keys << row.value(EntryKeyRole).toString();
        const auto at = shownAt.constFind(keys.last());
        if (at == shownAt.cend())
            continue;
        ++kept;
        reordered = reordered || *at < lastAt;
        lastAt = *at;
    }
    if (reordered || kept * 2 < rows.size())
        sync({});
    sync(rows);
    m_shownKeys = std::move(keys);
}

void CatalogModel::choiceChanged()
{
    rebuild();
    ensureLoaded();
}

void CatalogModel::toggleSelection(int row)
{
    const QVariantMap entry = get(row);
    const QString key = entry.value(QStringLiteral("entryKey")).toString();
    if (key.isEmpty() || key == m_selectedKey)
        setSelection({}, {});
    else
        setSelection(key, entry.value(QStringLiteral("actionJson")).toString());
}

void CatalogModel::clearSelection() { setSelection({}, {}); }

void CatalogModel::togglePluginSelection(const QString &entryKey, const QString &actionJson)
{
    if (entryKey == m_selectedKey)
        setSelection({}, {});
    else
        setSelection(entryKey, actionJson);
}

QVariantList CatalogModel::pluginProblems() const { return orvane::ui::pluginProblems(plugins::installedPlugins()); }

void CatalogModel::setSelection(const QString &key, const QString &json)
{
    if (key == m_selectedKey)
        return;
    m_selectedKey = key;
    m_selectedJson = json;
    Q_EMIT selectionChanged();
}

QVariantMap CatalogModel::gridGeometry(qreal width) const
{
    const CatalogGrid grid = catalogGrid(width);
    return {{QStringLiteral("columns"), grid.columns},
            {QStringLiteral("cellWidth"), grid.cellWidth},
            {QStringLiteral("cellHeight"), grid.cellHeight},
            {QStringLiteral("spacing"), kCatalogCellSpacing}};
}

} // namespace orvane::ui
