#pragma once
// The catalogue palette's entries: installed applications (the Apps tab) or the
// other catalogue actions (Controls), searched, filtered and sorted by the palette's
// choices. The applications are scanned off the interface thread.
#include "catalog/catalog_filter.h"
#include "catalog/installed_apps_source.h"
#include "ui/bridge/keyed_list_model.h"

#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

// The base is spelled in full: QML tooling matches base classes by qualified name.
class CatalogModel : public orvane::ui::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_EXTENDED_NAMESPACE(orvane::catalog_choice)
    Q_PROPERTY(orvane::catalog_choice::Tab tab READ tab WRITE setTab NOTIFY tabChanged)
    // The search field's text as typed; the query is derived from it.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString query READ query NOTIFY searchTextChanged)
    Q_PROPERTY(orvane::catalog_choice::Filter filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(orvane::catalog_choice::Sort sort READ sort WRITE setSort NOTIFY sortChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged)
    // An application scan is under way.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The entry picked without dragging (keyboard, switch access), "" when none.
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedActionJson READ selectedActionJson NOTIFY selectionChanged)
    // The installed plugins' actions under their names (Controls tab, searched), and the
    // plugin folders that were skipped (plugin_sections.h).
    Q_PROPERTY(QVariantList pluginSections READ pluginSections NOTIFY pluginSectionsChanged)
    Q_PROPERTY(QVariantList pluginProblems READ pluginProblems CONSTANT)
    // The rows shown, by group: [{title, first, count, keys}] in showing order (the
    // applications are one group without a title).
    Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged)
public:
    enum Role {
        EntryKeyRole = Qt::UserRole + 1,
        LabelRole,
        IconRole,
        ActionTypeRole,
        AppPathRole, // "" unless an application entry
        IsSystemRole,
        ActionJsonRole, // actionDefToJsonText of the entry: what a drag carries
        DescriptionRole,
        GroupRole, // the title of the entry's group ("" for applications)
    };
    Q_ENUM(Role)

    explicit CatalogModel(QObject *parent = nullptr);
    // With the scans of `source` (tests give it their own scanner); rows the scan
    // has not prepared are made here.
    CatalogModel(InstalledAppsSource *source, QObject *parent);

    CatalogTab tab() const { return m_choice.tab; }
    void setTab(CatalogTab tab);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QString query() const { return m_choice.query; }
    AppFilter filter() const { return m_choice.filter; }
    void setFilter(AppFilter filter);
    AppSort sort() const { return m_choice.sort; }
    void setSort(AppSort sort);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    bool loading() const { return m_source->isScanning(); }
    QString selectedKey() const { return m_selectedKey; }
    QString selectedActionJson() const { return m_selectedJson; }
    QVariantList pluginSections() const { return m_pluginSections; }
    QVariantList pluginProblems() const;
    QVariantList groups() const { return m_groups; }

    // Scans the applications again when the list is empty and no scan is under way
    // (the palette calls it whenever it is shown; every change of choice does too).
    Q_INVOKABLE void ensureLoaded();
    // Selects the entry of the row, or clears the selection when it is that entry.
    Q_INVOKABLE void toggleSelection(int row);
    Q_INVOKABLE void clearSelection();
    // Selects a plugin section's entry, or clears the selection when it is that entry.
    Q_INVOKABLE void togglePluginSelection(const QString &entryKey, const QString &actionJson);
    // {columns, cellWidth, cellHeight, spacing} for a grid `width` wide.
    Q_INVOKABLE QVariantMap gridGeometry(qreal width) const;

Q_SIGNALS:
    void tabChanged();
    void searchTextChanged();
    void filterChanged();
    void sortChanged();
    void compactChanged();
    void loadingChanged();
    void selectionChanged();
    void pluginSectionsChanged();
    void groupsChanged();

private:
    void appsScanned();
    void rebuild();
    // Every change of the palette's choices rebuilds the list and retries an empty scan.
    void choiceChanged();
    void setSelection(const QString &key, const QString &json);
    static QList<Row> rowsFor(const QList<ActionDef> &entries, const QString &keyPrefix);
    // The application scan with the model's rows made on the scan's thread as well.
    static InstalledAppsSource::Scan scanWithRows();
    // Shows the rows: a new order of the entries shown (a sort) or a mostly new list
    // is filled afresh, which for thousands of rows is far cheaper than a move or an
    // insert per row; smaller changes keep the delegates of the rows that stay.
    void show(const QList<Row> &rows);

    InstalledAppsSource *m_source;
    QList<ActionDef> m_apps;
    QList<Row> m_appRows;
    const QList<ActionDef> m_controls;
    const QList<Row> m_controlRows;
    CatalogChoice m_choice;
    QString m_searchText;
    bool m_compact = false;
    QString m_selectedKey;
    QString m_selectedJson;
    QStringList m_shownKeys;
    QVariantList m_pluginSections;
    QVariantList m_groups;
};

} // namespace orvane::ui
