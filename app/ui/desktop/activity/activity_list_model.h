#pragma once
// The activity view's rows: the store's run log (the newest first, at most the 60
// the store keeps), each with when it ran, which tile, from which phone and how it
// ended, ready to be drawn and read out.
#include "models/action_result.h"
#include "ui/bridge/keyed_list_model.h"
#include "ui/bridge/store_follower.h"

#include <QDateTime>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

// The base is spelled in full: QML tooling matches base classes by qualified name.
class ActivityListModel : public orvane::ui::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ui/bridge/store_bridge.h")
    Q_PROPERTY(orvane::ui::StoreBridge *bridge READ bridge WRITE setBridge NOTIFY bridgeChanged)
public:
    enum Role {
        EntryIdRole = Qt::UserRole + 1,
        WhenRole,      // "14:03:21" today, "2 Jan 14:03" before
        TileLabelRole, // "(no label)" for a tile without one
        DeviceRole,
        OutcomeRole, // TileRunState: Succeeded, or Failed for anything else
        MessageRole,
        SpokenRole, // the whole row in one sentence, for screen readers
    };
    Q_ENUM(Role)

    explicit ActivityListModel(QObject *parent = nullptr);

    StoreBridge *bridge() const { return m_follower.bridge(); }
    void setBridge(StoreBridge *bridge);

    // The time of an entry as the view shows it, against `now`.
    static QString whenText(qint64 completedAt, const QDateTime &now);
    static Row rowFor(const ActionResult &entry, const QDateTime &now);

Q_SIGNALS:
    void bridgeChanged();

private:
    void refresh();

    StoreFollower m_follower;
};

} // namespace orvane::ui
