/*
 * Turns the server's monitor list into display entries and settles on one main display. A missing,
 * failed or empty monitor list leads to a single entry for the whole root window, so the result is
 * empty only when no connection can be made.
 */
#include "host/x11/x11_displays.h"

#include <xcb/randr.h>
#include <cstdlib>

namespace orvane::host {

namespace {

QList<DisplayInfo> monitors(X11Connection &x)
{
    QList<DisplayInfo> list;
    // The final 1 asks for active monitors only.
    auto *reply = xcb_randr_get_monitors_reply(x.get(), xcb_randr_get_monitors(x.get(), x.root(), 1), nullptr);
    if (!reply)
        return list;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t *m = it.data;
        if (m->width == 0 || m->height == 0)
            continue;
        list.append({m->name, QRect(m->x, m->y, m->width, m->height), bool(m->primary)});
    }
    std::free(reply);
    return list;
}

// Needs a non-empty list, since the last resort is its first entry. Afterwards exactly one entry
// is main, even if several came in marked.
void chooseMain(QList<DisplayInfo> &list)
{
    auto main = std::find_if(list.begin(), list.end(), [](const DisplayInfo &d) { return d.isMain; });
    // A null point is (0, 0), the root window's top left corner.
    if (main == list.end())
        main = std::find_if(list.begin(), list.end(), [](const DisplayInfo &d) { return d.bounds.topLeft().isNull(); });
    if (main == list.end())
        main = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it)
        it->isMain = it == main;
}

} // namespace

QList<DisplayInfo> readX11Displays(X11Connection &x)
{
    if (!x.ensure())
        return {};
    QList<DisplayInfo> list = x.hasMonitors() ? monitors(x) : QList<DisplayInfo>{};
    if (list.isEmpty()) {
        const xcb_screen_t *screen = x.screen();
        list.append({screen->root, QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels), true});
    }
    chooseMain(list);
    return list;
}

} // namespace orvane::host
