#include "host/wayland/wayland_link.h"

#include "logging.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <QDeadlineTimer>
#include <cstring>
#include <poll.h>
#include <wayland-client.h>

namespace orvane::host {

struct WaylandLink::OutputState {
    quint32 name = 0;
    wl_output *output = nullptr;
    QPoint position;
    QSize mode;
    int scale = 1;
    bool turned = false; // rotated a quarter: width and height swap
    ~OutputState()
    {
        if (output)
            wl_output_destroy(output);
    }
    QRect geometry() const
    {
        const QSize logical = (turned ? mode.transposed() : mode) / std::max(1, scale);
        return {position, logical};
    }
};

struct WaylandLink::Listeners {
    static void geometry(void *data, wl_output *, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char *,
                         const char *, int32_t transform)
    {
        auto *o = static_cast<OutputState *>(data);
        o->position = {x, y};
        o->turned = transform % 2 == 1; // 90 and 270, flipped or not
    }
    static void mode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t)
    {
        if (flags & WL_OUTPUT_MODE_CURRENT)
            static_cast<OutputState *>(data)->mode = {width, height};
    }
    static void done(void *, wl_output *) {}
    static void scale(void *data, wl_output *, int32_t factor) { static_cast<OutputState *>(data)->scale = factor; }
    static constexpr wl_output_listener output = {geometry, mode, done, scale};

    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
    {
        auto *self = static_cast<WaylandLink *>(data);
        if (!std::strcmp(interface, wl_seat_interface.name) && !self->m_seat) {
            self->m_seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        } else if (!std::strcmp(interface, wl_output_interface.name)) {
            auto state = std::make_shared<OutputState>();
            state->name = name;
            state->output = static_cast<wl_output *>(
                wl_registry_bind(registry, name, &wl_output_interface, std::min<uint32_t>(version, 2)));
            wl_output_add_listener(state->output, &output, state.get());
            self->m_outputs.append(state);
        } else if (!std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name)) {
            self->m_pointerManager = static_cast<zwlr_virtual_pointer_manager_v1 *>(
                wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
        } else if (!std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name)) {
            self->m_keyboardManager = static_cast<zwp_virtual_keyboard_manager_v1 *>(
                wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
        } else if (!std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) && self->m_toplevelsBound
                   && !self->m_toplevelManager) {
            self->m_toplevelManager = static_cast<zwlr_foreign_toplevel_manager_v1 *>(
                wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, 3u)));
            self->m_toplevelsBound(self->m_toplevelManager);
        }
    }
    static void globalRemove(void *data, wl_registry *, uint32_t name)
    {
        auto *self = static_cast<WaylandLink *>(data);
        self->m_outputs.removeIf([name](const std::shared_ptr<OutputState> &o) { return o->name == name; });
    }
    static constexpr wl_registry_listener registry = {global, globalRemove};

    static void syncDone(void *data, wl_callback *, uint32_t) { *static_cast<bool *>(data) = true; }
    static constexpr wl_callback_listener sync = {syncDone};
};

WaylandLink::WaylandLink(QObject *parent) : QObject(parent) {}

WaylandLink::~WaylandLink() { disconnectNow(); }

bool WaylandLink::ensure()
{
    if (m_display)
        return true;
    // A compositor that is missing or did not answer is asked again only a while later:
    // every input and display listing asks.
    if (!m_retryAt.hasExpired())
        return false;
    m_retryAt.setRemainingTime(kRetryAfter);
    m_display = wl_display_connect(nullptr);
    if (!m_display)
        return false;
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &Listeners::registry, this);
    // The globals, then the outputs' first events.
    if (!roundtrip(1000) || !roundtrip(1000)) {
        qCWarning(lcHost).noquote() << "Wayland: the compositor did not answer in time";
        disconnectNow();
        return false;
    }
    m_notifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(m_display), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &WaylandLink::readEvents);
    return true;
}

bool WaylandLink::roundtrip(int timeoutMs)
{
    bool done = false;
    wl_callback *callback = wl_display_sync(m_display);
    wl_callback_add_listener(callback, &Listeners::sync, &done);
    const QDeadlineTimer deadline(timeoutMs);
    bool ok = true;
    while (!done && ok) {
        if (wl_display_dispatch_pending(m_display) < 0)
            break;
        if (done)
            break;
        while (wl_display_prepare_read(m_display) != 0)
            wl_display_dispatch_pending(m_display);
        wl_display_flush(m_display);
        pollfd fd{wl_display_get_fd(m_display), POLLIN, 0};
        const int ready = ::poll(&fd, 1, int(deadline.remainingTime()));
        if (ready <= 0) {
            wl_display_cancel_read(m_display);
            ok = false;
        } else if (wl_display_read_events(m_display) < 0) {
            ok = false;
        }
    }
    if (ok)
        wl_display_dispatch_pending(m_display);
    wl_callback_destroy(callback);
    return done && wl_display_get_error(m_display) == 0;
}

void WaylandLink::readEvents()
{
    if (!m_display)
        return;
    if (wl_display_dispatch(m_display) < 0) {
        qCWarning(lcHost).noquote() << "Wayland: the connection to the compositor was lost";
        disconnectNow();
        Q_EMIT lost();
    }
}

bool WaylandLink::flush()
{
    if (!m_display)
        return false;
    if (wl_display_flush(m_display) < 0 && errno != EAGAIN) {
        disconnectNow();
        Q_EMIT lost();
        return false;
    }
    return true;
}

void WaylandLink::disconnectNow()
{
    m_notifier.reset();
    m_outputs.clear();
    if (m_pointerManager)
        wl_proxy_destroy(reinterpret_cast<wl_proxy *>(m_pointerManager));
    if (m_keyboardManager)
        wl_proxy_destroy(reinterpret_cast<wl_proxy *>(m_keyboardManager));
    if (m_toplevelManager)
        zwlr_foreign_toplevel_manager_v1_destroy(m_toplevelManager);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
    m_pointerManager = nullptr;
    m_keyboardManager = nullptr;
    m_toplevelManager = nullptr;
    m_seat = nullptr;
    m_registry = nullptr;
    m_display = nullptr;
}

QList<WaylandLink::Output> WaylandLink::outputs() const
{
    QList<Output> list;
    for (const auto &o : m_outputs)
        if (!o->mode.isEmpty())
            list.append({o->name, o->geometry()});
    return list;
}

QRect WaylandLink::layout() const
{
    QRect box;
    for (const Output &o : outputs())
        box = box.united(o.geometry);
    return box;
}

} // namespace orvane::host
