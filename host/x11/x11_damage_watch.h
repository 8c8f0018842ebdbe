#pragma once
// Tells whether the screen may have changed, through a DAMAGE object on the root
// window: the server reports any drawing on the screen, into any window, without
// the screen being read. Uses the grabber's connection, so that clearing the damage
// is always processed before the grab that follows it. Without the extension every
// answer is "changed".
#include "host/x11/x11_connection.h"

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

private:
    void watch();

    X11Connection &m_x;
    quint64 m_generation = 0;
    xcb_damage_damage_t m_damage = 0;
};

} // namespace orvane::host
