#pragma once
// The installed applications the "Auto-switch Target" dialog offers, each with the
// word a page's target holds for it (catalog/auto_switch_target.h), narrowed to
// those whose name or word contains the typed text. Scanned off the interface thread.
#include "catalog/installed_apps_source.h"
#include "ui/bridge/keyed_list_model.h"

#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

// The base is spelled in full: QML tooling matches base classes by qualified name.
class AutoSwitchApps : public orvane::ui::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        TargetRole, // what choosing it stores
        AppPathRole,
        DetailRole, // the target when it is not the name (case aside), else ""
    };
    Q_ENUM(Role)

    explicit AutoSwitchApps(QObject *parent = nullptr);

    QString filterText() const { return m_filter; }
    void setFilterText(const QString &text);

    // Scans again (the dialog calls it when it opens).
    Q_INVOKABLE void reload();
    // What choosing the shown row stores ("" out of range).
    Q_INVOKABLE QString targetAt(int row) const { return get(row).value(QStringLiteral("target")).toString(); }

Q_SIGNALS:
    void filterTextChanged();

private:
    void rebuild();

    InstalledAppsSource *m_source;
    QList<Row> m_all;
    QString m_filter;
};

} // namespace orvane::ui
