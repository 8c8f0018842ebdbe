#pragma once
// Reads a rectangle of the root window: through a MIT-SHM segment shared with the
// server when it can (no copy through the socket), else with a plain GetImage.
#include "host/plugins/screen_backend.h"
#include "host/x11/x11_connection.h"

#include <QRect>
#include <optional>
#include <xcb/shm.h>
#include <xcb/xproto.h>

namespace orvane::host {

class X11Grabber {
public:
    explicit X11Grabber(X11Connection &x);
    ~X11Grabber();
    X11Grabber(const X11Grabber &) = delete;
    X11Grabber &operator=(const X11Grabber &) = delete;

    // The pixels stay valid until the next grab.
    std::optional<RawFrame> grab(QRect rect);
    bool usesShm() const { return m_shmId >= 0; }

private:
    std::optional<RawFrame::Layout> pixelLayout() const;
    bool ensureSegment(size_t bytes);
    void releaseSegment();
    std::optional<RawFrame> grabShm(QRect rect, RawFrame::Layout layout);
    std::optional<RawFrame> grabPlain(QRect rect, RawFrame::Layout layout);

    X11Connection &m_x;
    quint64 m_generation = 0;
    bool m_shmFailed = false; // e.g. a remote display: fall back for good
    int m_shmId = -1;
    void *m_shmAddress = nullptr;
    size_t m_shmSize = 0;
    xcb_shm_seg_t m_segment = 0;
    xcb_get_image_reply_t *m_plainReply = nullptr;
};

} // namespace orvane::host
