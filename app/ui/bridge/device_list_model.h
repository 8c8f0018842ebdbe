#pragma once
// The store's paired devices, one row per device keyed by its id, in list order.
#include "ui/bridge/keyed_list_model.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace orvane {
class AppStore;
}

namespace orvane::ui {

// The base is spelled in full: QML tooling matches base classes by qualified name.
class DeviceListModel : public orvane::ui::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read Orvane.devices")
public:
    enum Role {
        DeviceIdRole = Qt::UserRole + 1,
        NameRole,
        PlatformRole,
        ModelRole, // "" when unknown
        OsRole,    // "" when unknown
        PairedAtRole,
        LastSeenAtRole,
        ShownNameRole,    // the name, "Phone" when it has none
        DetailRole,       // "model · os", "Phone" and "OS" standing in for what is unknown
        SecurityRole,     // Security: how its last pairing or resume came
        SecurityTextRole, // "Encrypted · 1234 5678" (the verification text) or "Not encrypted"
    };
    Q_ENUM(Role)
    enum class Security { Encrypted, NotEncrypted };
    Q_ENUM(Security)

    explicit DeviceListModel(AppStore *store, QObject *parent = nullptr);
    void refresh();

    static QString shownName(const QString &name);
    static QString detail(const QString &model, const QString &os);
    static QString securityText(bool encrypted, const QString &verification);

private:
    QPointer<AppStore> m_store;
};

} // namespace orvane::ui
