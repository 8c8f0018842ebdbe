#include "host/x11/x11_damage_watch.h"

#include <QMetaObject>
#include <cstdlib>
#include <utility>

namespace orvane::host {

X11DamageWatch::X11DamageWatch(X11Connection &x) : m_x(x) {}

X11DamageWatch::~X11DamageWatch()
{
    if (m_damage && m_x.get() && m_generation == m_x.generation())
        xcb_damage_destroy(m_x.get(), m_damage);
}

void X11DamageWatch::watch()
{
    m_damage = 0;
    xcb_connection_t *c = m_x.get();
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_damage_id);
    if (!extension || !extension->present)
        return;
    // The server takes no other DAMAGE request before the version is agreed.
    auto *version = xcb_damage_query_version_reply(
        c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr);
    if (!version)
        return;
    std::free(version);
    // One event when the damage goes from empty to not empty, then none until it is
    // cleared: at most one event waits, however much is drawn.
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_generic_error_t *error = xcb_request_check(
        c, xcb_damage_create_checked(c, damage, m_x.root(), XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY));
    if (error) {
        std::free(error);
        return;
    }
    // A new damage object reports the whole window at once; the caller grabs anyway.
    std::free(xcb_request_check(c, xcb_damage_subtract_checked(c, damage, XCB_NONE, XCB_NONE)));
    while (xcb_generic_event_t *event = xcb_poll_for_event(c))
        std::free(event);
    m_damage = damage;
    m_pending = false;
    listen();
}

void X11DamageWatch::listen()
{
    m_notifier.reset();
    if (!m_onChange || !m_damage)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_x.get()), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        if (xcb_connection_has_error(m_x.get())) {
            // The server went away: a capture tick reconnects, this socket says no more.
            m_notifier->setEnabled(false);
            noteChange();
        } else if (drain(false)) {
            noteChange();
        }
    });
}

bool X11DamageWatch::notify(std::function<void()> onChange)
{
    m_onChange = std::move(onChange);
    m_notifier.reset();
    if (!m_onChange || !m_x.ensure())
        return false;
    if (m_generation != m_x.generation() || !m_damage) {
        m_generation = m_x.generation();
        watch();
    } else {
        listen(); // the damage object of this connection serves on
    }
    return watching();
}

void X11DamageWatch::collectQueued()
{
    if (m_damage && m_x.get() && m_generation == m_x.generation() && drain(true))
        noteChange();
}

bool X11DamageWatch::drain(bool queuedOnly)
{
    // Nothing else reads this connection's events. Any of them counts as a change:
    // a damage report, an error, or a notice such as a new keyboard mapping.
    bool any = false;
    while (xcb_generic_event_t *event = queuedOnly ? xcb_poll_for_queued_event(m_x.get())
                                                   : xcb_poll_for_event(m_x.get())) {
        any = true;
        std::free(event);
    }
    return any;
}

void X11DamageWatch::noteChange()
{
    if (std::exchange(m_pending, true) || !m_onChange || !m_notifier)
        return;
    // Later, from the event loop: the caller may be in the middle of a grab.
    QMetaObject::invokeMethod(
        m_notifier.get(),
        [this] {
            if (m_pending && m_onChange)
                m_onChange();
        },
        Qt::QueuedConnection);
}

bool X11DamageWatch::takeChanged()
{
    if (!m_x.ensure())
        return true;
    if (m_generation != m_x.generation()) {
        // A new connection: nothing is known about what the screen showed before.
        m_generation = m_x.generation();
        watch();
        return true;
    }
    if (!m_damage)
        return true;
    const bool drained = drain(false);
    const bool changed = std::exchange(m_pending, false) || drained;
    if (xcb_connection_has_error(m_x.get()))
        return true;
    if (changed) {
        xcb_damage_subtract(m_x.get(), m_damage, XCB_NONE, XCB_NONE);
        xcb_flush(m_x.get());
        // A flush also reads what waits on the socket: a report that came in with it
        // now sits in xcb's queue, where the socket no longer shows it.
        if (drain(true))
            noteChange();
    }
    return changed;
}

} // namespace orvane::host
