// Screen-capture figures on the current X display (run under scripts/with-xvfb):
// grab and JPEG encode time per frame, frames delivered to 1, 5 and 20 viewers while
// one more viewer reads deliberately slowly, and ffmpeg's x11grab + MJPEG on the same
// display for comparison. Prints figures; nothing passes or fails.
#include "channels/channel_names.h"
#include "channels/method_channel.h"
#include "host/plugins/jpeg_encoder.h"
#include "host/plugins/registrar.h"
#include "host/plugins/screen_capture_plugin.h"
#include "host/x11/x11_connection.h"
#include "host/x11/x11_displays.h"
#include "host/x11/x11_grabber.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace orvane;
using namespace orvane::host;

namespace {

// -- a desktop-like picture on the screen, so the encoder has real work -------------

QImage desktopPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient wallpaper(0, 0, size.width(), size.height());
    wallpaper.setColorAt(0, QColor(0x1d, 0x3b, 0x5a));
    wallpaper.setColorAt(1, QColor(0x6a, 0x2c, 0x70));
    p.fillRect(image.rect(), wallpaper);
    QRandomGenerator random(7);
    for (int i = 0; i < 12; ++i) {
        const QRect window(random.bounded(size.width() - 500), random.bounded(size.height() - 400),
                           300 + random.bounded(400), 200 + random.bounded(300));
        p.fillRect(window, QColor(0xf4, 0xf4, 0xf4));
        p.fillRect(QRect(window.topLeft(), QSize(window.width(), 28)), QColor(0x30, 0x30, 0x36));
        p.setPen(Qt::black);
        for (int line = 0; line < window.height() / 18 - 2; ++line)
            p.drawText(window.x() + 10, window.y() + 48 + line * 18,
                       QStringLiteral("int frame_%1 = grab(display, quality); // %2").arg(line).arg(random.generate()));
    }
    return image;
}

// Shows the picture in a window over the whole root (put in strips: requests are size-limited).
xcb_window_t showPicture(xcb_connection_t *c, const QImage &picture)
{
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const quint32 values[] = {1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, quint16(picture.width()),
                      quint16(picture.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, window);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    xcb_flush(c);
    QThread::msleep(200);
    const int rows = std::max(1, int((xcb_get_maximum_request_length(c) * 4 - 64) / picture.bytesPerLine()));
    for (int y = 0; y < picture.height(); y += rows) {
        const int h = std::min(rows, picture.height() - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, quint16(picture.width()), quint16(h), 0, qint16(y), 0,
                      screen->root_depth, quint32(picture.bytesPerLine() * h), picture.constScanLine(y));
    }
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // wait until drawn
    return window;
}

// -- figures -------------------------------------------------------------------------

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

void grabAndEncode(int frames)
{
    X11Connection x;
    const QList<DisplayInfo> displays = readX11Displays(x);
    const DisplayInfo main = *std::find_if(displays.begin(), displays.end(), [](auto &d) { return d.isMain; });
    X11Grabber grabber(x);
    JpegEncoder encoder;
    std::vector<double> grabMs, encodeMs, totalMs;
    qint64 bytes = 0;
    for (int i = 0; i < frames + 5; ++i) {
        QElapsedTimer t;
        t.start();
        const auto frame = grabber.grab(main.bounds);
        const double g = t.nsecsElapsed() / 1e6;
        const auto jpeg = encoder.encode(*frame, 0.6);
        const double all = t.nsecsElapsed() / 1e6;
        if (i < 5)
            continue; // warm-up
        grabMs.push_back(g);
        encodeMs.push_back(all - g);
        totalMs.push_back(all);
        bytes += jpeg->size();
    }
    std::printf("grab + encode, %dx%d, quality 60, %d frames (%s):\n", main.bounds.width(), main.bounds.height(),
                frames, grabber.usesShm() ? "MIT-SHM" : "GetImage");
    std::printf("  grab    p50 %6.2f ms   p95 %6.2f ms\n", percentile(grabMs, 0.5), percentile(grabMs, 0.95));
    std::printf("  encode  p50 %6.2f ms   p95 %6.2f ms\n", percentile(encodeMs, 0.5), percentile(encodeMs, 0.95));
    std::printf("  total   p50 %6.2f ms   p95 %6.2f ms   (%.0f KB a frame)\n", percentile(totalMs, 0.5),
                percentile(totalMs, 0.95), bytes / 1024.0 / frames);
}

// A viewer on its own thread, counting whole parts; `bytesPerSecond` > 0 reads slowly.
class Viewer {
public:
    Viewer(quint16 port, int bytesPerSecond) : m_slow(bytesPerSecond)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_slow) {
            const int small = 16 * 1024;
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        const char request[] = "GET /stream HTTP/1.1\r\n\r\n";
        ::send(m_fd, request, sizeof request - 1, MSG_NOSIGNAL);
        m_thread = std::thread([this] { run(); });
    }
    ~Viewer()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    int parts() const { return m_parts; }

private:
    void run()
    {
        QByteArray buffer;
        char chunk[65536];
        for (;;) {
            const size_t want = m_slow ? size_t(std::min<int>(sizeof chunk, m_slow / 20)) : sizeof chunk;
            const ssize_t n = ::recv(m_fd, chunk, want, 0);
            if (n <= 0)
                return;
            buffer.append(chunk, n);
            // Count parts by their length headers, dropping what has been counted.
            for (;;) {
                const qsizetype head = buffer.indexOf("Content-Length: ");
                const qsizetype end = head < 0 ? -1 : buffer.indexOf("\r\n\r\n", head);
                if (end < 0)
                    break;
                const qsizetype length = buffer.mid(head + 16, end - head - 16).toLongLong();
                if (buffer.size() < end + 4 + length + 2)
                    break;
                buffer.remove(0, end + 4 + length + 2);
                ++m_parts;
            }
            if (m_slow)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    int m_fd = -1;
    int m_slow = 0;
    std::atomic<int> m_parts = 0;
    std::thread m_thread;
};

template<typename T>
T await(QCoro::Task<T> task)
{
    std::optional<T> result;
    QEventLoop loop;
    auto run = [&]() -> QCoro::Task<> {
        result = co_await std::move(task);
        loop.quit();
    }();
    if (!result)
        loop.exec();
    return *result;
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void fanOut(int fps, int seconds)
{
    channels::ChannelMessenger messenger;
    QObject owner;
    const HostPlugins plugins = registerHostPlugins(messenger, &owner);
    channels::MethodChannel channel(channels::names::screenCapture::channel, &messenger);
    await(channel.invokeMethod("setAllowedViewers", QVariantMap{{"addresses", QVariantList{"127.0.0.1"}}}));
    std::printf("fan-out: capture asked at %d fps, quality 60, %d s a row, plus one viewer reading 512 KB/s:\n", fps,
                seconds);
    std::printf("  %8s %12s %16s %16s %14s\n", "viewers", "captured/s", "fast min fps", "fast avg fps", "slow fps");
    for (int viewers : {1, 5, 20}) {
        const int port = await(channel.invokeMethod("startCapture", QVariantMap{{"fps", fps}, {"quality", 60}}))
                             .toMap()["port"]
                             .toInt();
        std::vector<std::unique_ptr<Viewer>> fast;
        for (int i = 0; i < viewers; ++i)
            fast.push_back(std::make_unique<Viewer>(quint16(port), 0));
        Viewer slow(quint16(port), 512 * 1024);
        spin(1000); // everyone connected and flowing
        const qint64 grabsBefore = plugins.screenCapture->grabCount();
        std::vector<int> before;
        for (auto &v : fast)
            before.push_back(v->parts());
        const int slowBefore = slow.parts();
        QElapsedTimer t;
        t.start();
        spin(seconds * 1000);
        const double elapsed = t.elapsed() / 1000.0;
        int minimum = INT_MAX;
        double sum = 0;
        for (size_t i = 0; i < fast.size(); ++i) {
            const int got = fast[i]->parts() - before[i];
            minimum = std::min(minimum, got);
            sum += got;
        }
        std::printf("  %8d %12.1f %16.1f %16.1f %14.1f\n", viewers,
                    (plugins.screenCapture->grabCount() - grabsBefore) / elapsed, minimum / elapsed,
                    sum / fast.size() / elapsed, (slow.parts() - slowBefore) / elapsed);
        await(channel.invokeMethod("stopCapture"));
    }
}

void ffmpegComparison(QSize size, int frames)
{
    QProcess ffmpeg;
    const QStringList arguments{"-hide_banner",
                                "-nostats",
                                "-loglevel",
                                "error",
                                "-f",
                                "x11grab",
                                "-framerate",
                                "60",
                                "-video_size",
                                QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                                "-i",
                                qEnvironmentVariable("DISPLAY"),
                                "-frames:v",
                                QString::number(frames),
                                "-c:v",
                                "mjpeg",
                                "-q:v",
                                "5",
                                "-f",
                                "null",
                                "-"};
    QElapsedTimer t;
    t.start();
    ffmpeg.start("ffmpeg", arguments);
    if (!ffmpeg.waitForStarted(5000)) {
        std::printf("ffmpeg: not installed (install the ffmpeg package)\n");
        return;
    }
    ffmpeg.waitForFinished(120000);
    const double seconds = t.elapsed() / 1000.0;
    if (ffmpeg.exitCode() != 0) {
        std::printf("ffmpeg: failed: %s\n", ffmpeg.readAllStandardError().constData());
        return;
    }
    std::printf("ffmpeg -f x11grab -c:v mjpeg -q:v 5, %d frames asked at 60 fps: %.2f s, %.1f fps, %.2f ms a frame"
                " (start-up included)\n",
                frames, seconds, frames / seconds, seconds * 1000 / frames);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.info=false"); // the plug-in's progress lines
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("bench_capture: no X display; run under scripts/with-xvfb\n");
        return 0;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::printf("bench_capture: cannot reach the X display\n");
        return 0;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const QSize size(screen->width_in_pixels, screen->height_in_pixels);
    showPicture(c, desktopPicture(size)); // stays up while `c` is open

    grabAndEncode(200);
    fanOut(15, 4);
    fanOut(30, 4);
    ffmpegComparison(size, 300);
    xcb_disconnect(c);
    return 0;
}
