#pragma once
// A view type's `bridge` property that follows the bridge's own announcements (its
// state already read again), for types that read the bridge rather than the store.
#include <QObject>
#include <QPointer>

namespace orvane::ui {

// Holds `bridge` in `held` and calls `onChange` of `owner` on each of its
// stateChanged, the old one's no longer; false (nothing done) when it held it already.
template<typename Bridge, typename Owner>
bool followBridge(QPointer<Bridge> &held, Bridge *bridge, Owner *owner, void (Owner::*onChange)())
{
    if (bridge == held)
        return false;
    if (held)
        QObject::disconnect(held, nullptr, owner, nullptr);
    held = bridge;
    if (held)
        QObject::connect(held, &Bridge::stateChanged, owner, onChange);
    return true;
}

} // namespace orvane::ui
