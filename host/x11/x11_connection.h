#pragma once
// The host's one connection to the X server, opened on first use and again after the
// server went away. Dependents compare generation() to notice a new connection.
#include <QByteArray>
#include <xcb/xcb.h>

namespace orvane::host {

class X11Connection {
public:
    // `displayName` empty means $DISPLAY.
    explicit X11Connection(QByteArray displayName = {});
    ~X11Connection();
    X11Connection(const X11Connection &) = delete;
    X11Connection &operator=(const X11Connection &) = delete;

    // Connects if needed; false when no X display can be reached.
    bool ensure();

    xcb_connection_t *get() const { return m_connection; }
    xcb_screen_t *screen() const { return m_screen; }
    xcb_window_t root() const { return m_screen ? m_screen->root : XCB_NONE; }
    bool hasXTest() const { return m_hasXTest; }
    bool hasShm() const { return m_hasShm; }
    bool hasMonitors() const { return m_hasMonitors; } // RandR 1.5
    quint64 generation() const { return m_generation; }

private:
    void disconnect();

    QByteArray m_displayName;
    xcb_connection_t *m_connection = nullptr;
    xcb_screen_t *m_screen = nullptr;
    bool m_hasXTest = false;
    bool m_hasShm = false;
    bool m_hasMonitors = false;
    quint64 m_generation = 0;
};

} // namespace orvane::host
