#include "host/wayland/wlr_toplevel_watch.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

namespace orvane::host {

struct WlrToplevelWatch::Listeners {
    static Toplevel *of(void *data, zwlr_foreign_toplevel_handle_v1 *handle)
    {
        auto *self = static_cast<WlrToplevelWatch *>(data);
        auto it = self->m_toplevels.find(handle);
        return it == self->m_toplevels.end() ? nullptr : &*it;
    }
    static void title(void *, zwlr_foreign_toplevel_handle_v1 *, const char *) {}
    static void appId(void *data, zwlr_foreign_toplevel_handle_v1 *handle, const char *id)
    {
        if (Toplevel *t = of(data, handle))
            t->pendingAppId = QString::fromUtf8(id).left(kMaxAppIdLength);
    }
    static void outputEnter(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}
    static void outputLeave(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}
    static void state(void *data, zwlr_foreign_toplevel_handle_v1 *handle, wl_array *states)
    {
        Toplevel *t = of(data, handle);
        if (!t)
            return;
        t->pendingActivated = false;
        const auto *first = static_cast<const uint32_t *>(states->data);
        for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
            if (first[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
                t->pendingActivated = true;
    }
    static void done(void *data, zwlr_foreign_toplevel_handle_v1 *handle)
    {
        if (Toplevel *t = of(data, handle)) {
            t->appId = t->pendingAppId;
            t->activated = t->pendingActivated;
        }
    }
    static void closed(void *data, zwlr_foreign_toplevel_handle_v1 *handle)
    {
        static_cast<WlrToplevelWatch *>(data)->m_toplevels.remove(handle);
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
    }
    static void parent(void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {}
    static constexpr zwlr_foreign_toplevel_handle_v1_listener handle = {title, appId, outputEnter, outputLeave,
                                                                        state, done,  closed,      parent};

    static void toplevel(void *data, zwlr_foreign_toplevel_manager_v1 *, zwlr_foreign_toplevel_handle_v1 *handle)
    {
        auto *self = static_cast<WlrToplevelWatch *>(data);
        if (self->m_toplevels.size() >= kMaxToplevels) {
            zwlr_foreign_toplevel_handle_v1_destroy(handle);
            return;
        }
        self->m_toplevels.insert(handle, {});
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &Listeners::handle, self);
    }
    static void finished(void *data, zwlr_foreign_toplevel_manager_v1 *)
    {
        static_cast<WlrToplevelWatch *>(data)->m_bound = false;
    }
    static constexpr zwlr_foreign_toplevel_manager_v1_listener manager = {toplevel, finished};
};

WlrToplevelWatch::WlrToplevelWatch(WaylandLink &link) : m_link(link)
{
    m_link.watchToplevels([this](zwlr_foreign_toplevel_manager_v1 *manager) {
        m_bound = true;
        zwlr_foreign_toplevel_manager_v1_add_listener(manager, &Listeners::manager, this);
    });
    // The handles went with the connection.
    QObject::connect(&m_link, &WaylandLink::lost, [this] {
        m_toplevels.clear();
        m_bound = false;
    });
}

WlrToplevelWatch::~WlrToplevelWatch() { forgetAll(); }

void WlrToplevelWatch::forgetAll()
{
    if (m_link.connected())
        for (auto it = m_toplevels.begin(); it != m_toplevels.end(); ++it)
            zwlr_foreign_toplevel_handle_v1_destroy(it.key());
    m_toplevels.clear();
}

std::optional<QString> WlrToplevelWatch::activeAppId()
{
    if (!m_link.ensure() || !m_bound)
        return std::nullopt;
    for (const Toplevel &t : std::as_const(m_toplevels))
        if (t.activated)
            return t.appId;
    return QString();
}

} // namespace orvane::host
