#pragma once
// The application in front on a wlroots compositor: its toplevel list (the protocol
// taskbars read), with each window's app id and whether it is the activated one. The
// list is kept current from the event loop of the link it is given (before that link
// first connects).
#include "host/wayland/wayland_link.h"

#include <QHash>
#include <QString>
#include <optional>

struct zwlr_foreign_toplevel_handle_v1;

namespace orvane::host {

class WlrToplevelWatch {
public:
    explicit WlrToplevelWatch(WaylandLink &link);
    ~WlrToplevelWatch();
    WlrToplevelWatch(const WlrToplevelWatch &) = delete;
    WlrToplevelWatch &operator=(const WlrToplevelWatch &) = delete;

    // The app id of the activated window, "" when none is; none when the compositor
    // offers no toplevel list (or cannot be reached).
    std::optional<QString> activeAppId();

    // A compositor with hundreds of windows is still bounded.
    static constexpr int kMaxToplevels = 1024;
    static constexpr int kMaxAppIdLength = 512;

private:
    struct Toplevel {
        QString appId, pendingAppId;
        bool activated = false, pendingActivated = false;
    };
    struct Listeners;
    friend struct Listeners;
    void forgetAll();

    WaylandLink &m_link;
    bool m_bound = false;
    QHash<zwlr_foreign_toplevel_handle_v1 *, Toplevel> m_toplevels;
};

} // namespace orvane::host
