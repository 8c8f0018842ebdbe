#include "ui/desktop/shell/auto_switch_apps.h"

#include "catalog/auto_switch_target.h"
#include "services/actions/command_set.h"

namespace orvane::ui {

namespace {

QList<KeyedListModel::Row> rowsOf(const QList<ActionDef> &apps, bool macNames)
{
    QList<KeyedListModel::Row> rows;
    QStringList seen;
    for (const ActionDef &app : apps) {
        const QString target = autoSwitchTarget(app, macNames);
        // Two entries that switch on the same word are one choice.
        if (target.isEmpty() || seen.contains(target, Qt::CaseInsensitive))
            continue;
        seen << target;
        rows.append(
            {{AutoSwitchApps::NameRole, app.label},
             {AutoSwitchApps::TargetRole, target},
             {AutoSwitchApps::AppPathRole, textOf(app.config, "appPath")},
             {AutoSwitchApps::DetailRole, target.compare(app.label, Qt::CaseInsensitive) == 0 ? QString() : target}});
    }
    return rows;
}

} // namespace

AutoSwitchApps::AutoSwitchApps(QObject *parent)
    : KeyedListModel({{NameRole, "name"}, {TargetRole, "target"}, {AppPathRole, "appPath"}, {DetailRole, "detail"}},
                     TargetRole, parent),
      m_source(new InstalledAppsSource(
          [macNames = chosenCommandSetName() == QLatin1String("mac")] {
              InstalledAppsSource::Scan scan = installedAppsScan();
              // The .desktop files are read again for their window class: on the scan's thread.
              scan.prepared = QVariant::fromValue(rowsOf(scan.apps, macNames));
              return scan;
          },
          this))
{
    connect(m_source, &InstalledAppsSource::scanned, this, [this] {
        m_all = m_source->prepared().value<QList<Row>>();
        rebuild();
    });
    m_source->rescan();
}

void AutoSwitchApps::reload() { m_source->rescan(); }

void AutoSwitchApps::setFilterText(const QString &text)
{
    if (text == m_filter)
        return;
    m_filter = text;
    rebuild();
    Q_EMIT filterTextChanged();
}

void AutoSwitchApps::rebuild()
{
    const QString needle = m_filter.trimmed();
    QList<Row> rows;
    for (const Row &row : m_all)
        if (needle.isEmpty() || row.value(NameRole).toString().contains(needle, Qt::CaseInsensitive)
            || row.value(TargetRole).toString().contains(needle, Qt::CaseInsensitive))
            rows.append(row);
    sync(rows);
}

} // namespace orvane::ui
