#include "ui/device_list_model.h"

#include "store/app_store.h"

namespace orvane::ui {

DeviceListModel::DeviceListModel(AppStore *store, QObject *parent)
    : KeyedListModel({{DeviceIdRole, "deviceId"},
                      {NameRole, "name"},
                      {PlatformRole, "platform"},
                      {ModelRole, "model"},
                      {OsRole, "os"},
                      {PairedAtRole, "pairedAt"},
                      {LastSeenAtRole, "lastSeenAt"}},
                     DeviceIdRole, parent),
      m_store(store)
{
    if (m_store)
        connect(m_store, &AppStore::changed, this, &DeviceListModel::refresh);
    refresh();
}

void DeviceListModel::refresh()
{
    QList<Row> rows;
    if (m_store) {
        for (const Device &d : m_store->devices)
            rows.append({{DeviceIdRole, d.id},
                         {NameRole, d.name},
                         {PlatformRole, d.platform},
                         {ModelRole, d.model.value_or(QString())},
                         {OsRole, d.os.value_or(QString())},
                         {PairedAtRole, d.pairedAt},
                         {LastSeenAtRole, d.lastSeenAt}});
    }
    sync(rows);
}

} // namespace orvane::ui
