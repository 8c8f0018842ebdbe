#include "bench/capture/screen_scene.h"

#include "support/desktop_picture.h"

#include <QImage>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <unistd.h>

using orvane::bench::desktopPicture;

ScreenScene::ScreenScene()
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_size = QSize(screen->width_in_pixels, screen->height_in_pixels);
    const QImage picture = desktopPicture(m_size);
    m_window = xcb_generate_id(m_connection);
    // The value for override-redirect: a window manager then neither moves nor decorates the
    // window.
    const quint32 values[] = {1};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, quint16(m_size.width()),
                      quint16(m_size.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(m_connection, m_window);
    const xcb_gcontext_t gc = xcb_generate_id(m_connection);
    xcb_create_gc(m_connection, gc, m_window, 0, nullptr);
    xcb_flush(m_connection);
    QThread::msleep(200);
    // Put in strips: requests are size-limited.
    const int rows = std::max(
        1, int((xcb_get_maximum_request_length(m_connection) * 4 - 64) / quint32(picture.bytesPerLine())));
    // X counts request length in units of four bytes. With a maximum of 65535 units and 7680 bytes
    // a row, (262140 - 64) / 7680 gives 34 rows a strip, and a picture 1080 high ends with a strip
    // of 26.
    for (int y = 0; y < picture.height(); y += rows) {
        const int h = std::min(rows, picture.height() - y);
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, gc, quint16(picture.width()), quint16(h), 0,
                      qint16(y), 0, screen->root_depth, quint32(picture.bytesPerLine() * h), picture.constScanLine(y));
    }
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); // drawn
}

ScreenScene::~ScreenScene()
{
    stopChanging();
    xcb_disconnect(m_connection);
}

void ScreenScene::startChanging()
{
    // The exchange makes a second start do nothing; assigning over a thread that is still joinable
    // would end the program.
    if (!isOpen() || m_changing.exchange(true))
        return;
    m_painter = std::thread([this] { paintLoop(); });
}

void ScreenScene::stopChanging()
{
    // Must be cleared before the join, or the loop would never end. Without a running thread the
    // call is harmless.
    m_changing = false;
    if (m_painter.joinable())
        m_painter.join();
}

void ScreenScene::paint(QRect area, quint32 rgb)
{
    const xcb_gcontext_t gc = xcb_generate_id(m_connection);
    const quint32 colour[] = {rgb & 0xffffff};
    xcb_create_gc(m_connection, gc, m_window, XCB_GC_FOREGROUND, colour);
    const xcb_rectangle_t r{qint16(area.x()), qint16(area.y()), quint16(area.width()), quint16(area.height())};
    xcb_poly_fill_rectangle(m_connection, m_window, gc, 1, &r);
    xcb_free_gc(m_connection, gc);
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); // drawn
}

void ScreenScene::paintLoop()
{
    m_painterTid = pid_t(::gettid());
    // A connection of its own: the main thread's stays idle.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, m_window, 0, nullptr);
    for (quint32 step = 0; m_changing; ++step) {
        const quint32 colour[] = {(step * 0x050301) & 0xffffff};
        xcb_change_gc(c, gc, XCB_GC_FOREGROUND, colour);
        const xcb_rectangle_t corner{100, 100, 320, 180};
        xcb_poly_fill_rectangle(c, m_window, gc, 1, &corner);
        // A round trip: paints never queue up behind a busy server.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    xcb_disconnect(c);
    m_painterTid = 0;
}
