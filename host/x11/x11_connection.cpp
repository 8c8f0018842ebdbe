/*
 * Opens the X connection on demand, finds its default screen and records which extensions the
 * server offers. ensure() keeps a working connection and replaces a broken one, raising the
 * generation so that users drop ids and state tied to the old one. Pointers taken from get() or
 * screen() do not outlive such a replacement.
 */
#include "host/x11/x11_connection.h"

#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xtest.h>
#include <cstdlib>

namespace orvane::host {

X11Connection::X11Connection(QByteArray displayName) : m_displayName(std::move(displayName)) {}

X11Connection::~X11Connection() { disconnect(); }

void X11Connection::disconnect()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_screen = nullptr;
    m_hasXTest = m_hasShm = m_hasMonitors = false;
}

bool X11Connection::ensure()
{
    if (m_connection && !xcb_connection_has_error(m_connection))
        return true;
    disconnect();

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(m_displayName.isEmpty() ? nullptr : m_displayName.constData(),
                                               &screenNumber);
    // xcb_connect() returns an object even on failure, and that object must be released too.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    // Members are set only past this point, so a failed attempt leaves the state disconnected.
    if (!it.rem) {
        xcb_disconnect(connection);
        return false;
    }
    m_connection = connection;
    m_screen = it.data;
    // The first connection gets 1, so a user whose stored generation starts at 0 sees it as new.
    ++m_generation;

    // XCB caches these extension replies and owns them, so they are not freed here, unlike the
    // version reply below.
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(connection, &xcb_test_id);
    m_hasXTest = xtest && xtest->present;
    const xcb_query_extension_reply_t *shm = xcb_get_extension_data(connection, &xcb_shm_id);
    m_hasShm = shm && shm->present;
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (randr && randr->present) {
        auto *version = xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 5), nullptr);
        m_hasMonitors = version && (version->major_version > 1 || version->minor_version >= 5);
        std::free(version);
    }
    return true;
}

} // namespace orvane::host
