#include "ui/bridge/device_list_model.h"

#include "store/app_store.h"

namespace orvane::ui {

DeviceListModel::DeviceListModel(AppStore *store, QObject *parent)
    : KeyedListModel({{DeviceIdRole, "deviceId"},
                      {NameRole, "name"},
                      {PlatformRole, "platform"},
                      {ModelRole, "model"},
                      {OsRole, "os"},
                      {PairedAtRole, "pairedAt"},
                      {LastSeenAtRole, "lastSeenAt"},
                      {ShownNameRole, "shownName"},
                      {DetailRole, "detail"},
                      {SecurityRole, "security"},
                      {SecurityTextRole, "securityText"}},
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
        const QString verification = m_store->verificationText();
        for (const Device &d : m_store->devices)
            rows.append(
                {{DeviceIdRole, d.id},
                 {NameRole, d.name},
                 {PlatformRole, d.platform},
                 {ModelRole, d.model.value_or(QString())},
                 {OsRole, d.os.value_or(QString())},
                 {PairedAtRole, d.pairedAt},
                 {LastSeenAtRole, d.lastSeenAt},
                 {ShownNameRole, shownName(d.name)},
                 {DetailRole, detail(d.model.value_or(QString()), d.os.value_or(QString()))},
                 {SecurityRole, QVariant::fromValue(d.encrypted ? Security::Encrypted : Security::NotEncrypted)},
                 {SecurityTextRole, securityText(d.encrypted, verification)}});
    }
    sync(rows);
}

QString DeviceListModel::shownName(const QString &name) { return name.isEmpty() ? QStringLiteral("Phone") : name; }

QString DeviceListModel::securityText(bool encrypted, const QString &verification)
{
    if (!encrypted)
        return QStringLiteral("Not encrypted");
    return verification.isEmpty() ? QStringLiteral("Encrypted") : QStringLiteral("Encrypted \u00B7 ") + verification;
}

QString DeviceListModel::detail(const QString &model, const QString &os)
{
    return (model.isEmpty() ? QStringLiteral("Phone") : model) + QStringLiteral(" \u00B7 ")
        + (os.isEmpty() ? QStringLiteral("OS") : os);
}

} // namespace orvane::ui
