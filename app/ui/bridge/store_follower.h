#pragma once
// The store behind a view type's `bridge` property. A view type keeps one and hands
// it each new bridge: the old store's announcements stop reaching the owner and the
// new store's start, so no view type can leave a connection to a store behind.
#include "store/app_store.h"
#include "ui/bridge/store_bridge.h"

#include <QObject>
#include <QPointer>

namespace orvane::ui {

class StoreFollower {
public:
    // Follows `bridge`, calling `onChange` of `owner` at each announcement of its
    // store. False (and nothing done) when that bridge is followed already.
    template<typename Owner>
    bool follow(StoreBridge *bridge, Owner *owner, void (Owner::*onChange)())
    {
        if (bridge == m_bridge)
            return false;
        QObject::disconnect(m_changed);
        m_bridge = bridge;
        if (AppStore *s = store())
            m_changed = QObject::connect(s, &AppStore::changed, owner, onChange);
        return true;
    }

    StoreBridge *bridge() const { return m_bridge; }
    AppStore *store() const { return m_bridge ? m_bridge->appStore() : nullptr; }

private:
    QPointer<StoreBridge> m_bridge;
    QMetaObject::Connection m_changed;
};

} // namespace orvane::ui
