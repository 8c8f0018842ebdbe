/*
 * Captures part of the root window as 32-bit pixels, preferring shared memory and falling back to
 * a reply through the socket. grab() first matches its state to the current connection, clips the
 * rectangle and checks the pixel format, then tries the two routes in turn. The frame it returns
 * only points into the segment or the stored reply, both owned here, so the next grab overwrites
 * or frees those pixels.
 */
#include "host/x11/x11_grabber.h"

#include <cstdlib>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace orvane::host {

X11Grabber::X11Grabber(X11Connection &x) : m_x(x) {}

X11Grabber::~X11Grabber()
{
    releaseSegment();
    std::free(m_plainReply);
}

// Finds the root depth's pixel size, then the root visual's colour masks. Only 32 bits per pixel
// with red, green and blue in the low three bytes is accepted, because both capture routes assume
// four bytes per pixel and no row padding.
std::optional<RawFrame::Layout> X11Grabber::pixelLayout() const
{
    const xcb_setup_t *setup = xcb_get_setup(m_x.get());
    const xcb_screen_t *screen = m_x.screen();
    int bitsPerPixel = 0;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == screen->root_depth)
            bitsPerPixel = it.data->bits_per_pixel;
    if (bitsPerPixel != 32)
        return std::nullopt;
    for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem; xcb_depth_next(&depth))
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual))
            if (visual.data->visual_id == screen->root_visual) {
                if (visual.data->red_mask != 0xff0000 || visual.data->green_mask != 0xff00
                    || visual.data->blue_mask != 0xff)
                    return std::nullopt;
                // The same masks give blue first in memory on a least-significant-byte-first
                // server, and the unused byte first otherwise.
                return setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST ? RawFrame::Layout::BGRX
                                                                            : RawFrame::Layout::XRGB;
            }
    return std::nullopt;
}

void X11Grabber::releaseSegment()
{
    // The segment id means something only on the connection that attached it. After a reconnect
    // only the local mapping is left to undo, which is why grab() calls this before it stores the
    // new generation.
    if (m_segment && m_x.get() && m_generation == m_x.generation())
        xcb_shm_detach(m_x.get(), m_segment);
    if (m_shmAddress)
        shmdt(m_shmAddress);
    m_shmId = -1;
    m_shmAddress = nullptr;
    m_shmSize = 0;
    m_segment = 0;
}

bool X11Grabber::ensureSegment(size_t bytes)
{
    // A larger segment is kept for smaller grabs, so it is replaced only when a request outgrows
    // it.
    if (m_shmId >= 0 && m_shmSize >= bytes)
        return true;
    releaseSegment();
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void *address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(m_x.get());
    // The checked request waits for the server's answer, so the server has attached before the
    // segment is marked for removal.
    xcb_generic_error_t *error = xcb_request_check(m_x.get(), xcb_shm_attach_checked(m_x.get(), segment, id, 0));
    // Marked for removal now: it goes away once both sides have detached, even after a crash.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(address);
        return false;
    }
    m_shmId = id;
    m_shmAddress = address;
    m_shmSize = bytes;
    m_segment = segment;
    return true;
}

std::optional<RawFrame> X11Grabber::grab(QRect rect)
{
    if (!m_x.ensure())
        return std::nullopt;
    if (m_generation != m_x.generation()) {
        // A new connection: the old segment belonged to the old one.
        releaseSegment();
        // A new server may be able to share memory where the previous one could not.
        m_shmFailed = false;
        m_generation = m_x.generation();
    }
    const xcb_screen_t *screen = m_x.screen();
    // GetImage fails for areas outside the root window. On a 1920 wide screen, a rectangle at x
    // 1800 and 400 wide is cut to 120.
    rect = rect.intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    const auto layout = pixelLayout();
    if (rect.isEmpty() || !layout)
        return std::nullopt;
    if (m_x.hasShm() && !m_shmFailed) {
        if (auto frame = grabShm(rect, *layout))
            return frame;
        // One failure is enough to use the plain route for the rest of this connection, sparing
        // later grabs a failing attempt.
        m_shmFailed = true;
        releaseSegment();
    }
    return grabPlain(rect, *layout);
}

std::optional<RawFrame> X11Grabber::grabShm(QRect rect, RawFrame::Layout layout)
{
    // Widened before multiplying; 1920 by 1080 needs 8294400 bytes.
    const size_t bytes = size_t(rect.width()) * size_t(rect.height()) * 4;
    if (!ensureSegment(bytes))
        return std::nullopt;
    auto cookie = xcb_shm_get_image(m_x.get(), m_x.root(), rect.x(), rect.y(), rect.width(), rect.height(), ~0u,
                                    XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, 0);
    xcb_generic_error_t *error = nullptr;
    auto *reply = xcb_shm_get_image_reply(m_x.get(), cookie, &error);
    std::free(error);
    if (!reply)
        return std::nullopt;
    // The reply carries no pixels: by the time it arrives the server has written them into the
    // segment.
    std::free(reply);
    return RawFrame{static_cast<const unsigned char *>(m_shmAddress), rect.width(), rect.height(), rect.width() * 4,
                    layout};
}

std::optional<RawFrame> X11Grabber::grabPlain(QRect rect, RawFrame::Layout layout)
{
    // The previous frame's pixels live in this reply, so they end here.
    std::free(m_plainReply);
    m_plainReply = nullptr;
    auto cookie = xcb_get_image(m_x.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, m_x.root(), rect.x(), rect.y(), rect.width(),
                                rect.height(), ~0u);
    xcb_generic_error_t *error = nullptr;
    m_plainReply = xcb_get_image_reply(m_x.get(), cookie, &error);
    std::free(error);
    if (!m_plainReply)
        return std::nullopt;
    const int length = xcb_get_image_data_length(m_plainReply);
    // A reply shorter than the frame's size would let readers run past its end.
    if (length < rect.width() * rect.height() * 4)
        return std::nullopt;
    return RawFrame{xcb_get_image_data(m_plainReply), rect.width(), rect.height(), rect.width() * 4, layout};
}

} // namespace orvane::host
