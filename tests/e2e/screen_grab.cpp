#include "screen_grab.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <xcb/xcb.h>

namespace orvane::test {

QImage grabScreen()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return {};
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    QImage image;
    xcb_get_image_reply_t *reply = xcb_get_image_reply(connection,
                                                       xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                                     screen->root, 0, 0, screen->width_in_pixels,
                                                                     screen->height_in_pixels, ~0u),
                                                       nullptr);
    // A 24-bit screen comes as 32 bits a pixel, blue first: Qt's RGB32 on little-endian.
    if (reply && reply->depth >= 24
        && xcb_get_image_data_length(reply) >= int(screen->width_in_pixels) * screen->height_in_pixels * 4) {
        const QImage view(xcb_get_image_data(reply), screen->width_in_pixels, screen->height_in_pixels,
                          screen->width_in_pixels * 4, QImage::Format_RGB32);
        image = view.copy();
    }
    std::free(reply);
    xcb_disconnect(connection);
    return image;
}

bool saveScreenshot(const QString &name)
{
    const QString dir = QFileInfo(QStringLiteral(ORVANE_EXE)).absoluteDir().filePath("screenshots");
    QDir().mkpath(dir);
    const QImage image = grabScreen();
    return !image.isNull() && image.save(QDir(dir).filePath(name + ".png"));
}

} // namespace orvane::test
