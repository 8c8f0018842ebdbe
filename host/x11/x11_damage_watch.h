#pragma once
// Tells whether the screen may have changed, through a DAMAGE object on the root
// window: the server reports any drawing on the screen, into any window, without
// the screen being read. Uses the grabber's connection, so that clearing the damage
// is always processed before the grab that follows it. Without the extension every
// answer is "changed".
#include "host/x11/x11_connection.h"

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <xcb/damage.h>

namespace orvane::host {

class X11DamageWatch {
public:
    explicit X11DamageWatch(X11Connection &x);
    ~X11DamageWatch();
    X11DamageWatch(const X11DamageWatch &) = delete;
    X11DamageWatch &operator=(const X11DamageWatch &) = delete;

    // True when the screen may differ from what it showed at the previous call; a
    // grab on the same connection after a true answer sees every change until then.
    bool takeChanged();
    bool watching() const { return m_damage != 0; }

    // Calls `onChange` (on the main thread, from its event loop) when a change is
    // reported, so that it can be grabbed at once; an empty function stops it. False
    // when changes cannot be watched (no X display, no DAMAGE).
    bool notify(std::function<void()> onChange);
    // After anything that read replies on the connection or flushed it (xcb reads while
    // it writes): a report that came in meanwhile waits in xcb's queue, where the
    // socket no longer shows it.
    void collectQueued();

private:
    void watch();
    // Reads the connection's socket whenever it has news, while someone is to be told.
    void listen();
    // Takes every waiting event; true when there was any.
    bool drain(bool queuedOnly);
    void noteChange();

    X11Connection &m_x;
    quint64 m_generation = 0;
    xcb_damage_damage_t m_damage = 0;
    bool m_pending = false; // a report taken off the connection before takeChanged() asked
    std::function<void()> m_onChange;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace orvane::host
