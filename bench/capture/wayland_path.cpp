#include "bench/capture/wayland_path.h"

#include "bench/capture/path_figures.h"
#include "host/wayland/wayland_screen_backend.h"
#include "host/x11/x11_screen_backend.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace orvane::host;

namespace {

// A window of one colour over the whole output (sway tiles it so).
class ColourWindow : public QRasterWindow {
public:
    QColor colour = Qt::black;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(), size()), colour); }
};

// A small X window at the top-left corner whose colour the X11 figures change.
class ColourPatch {
public:
    ColourPatch()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const quint32 values[] = {0, 1};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 64, 64, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
        QThread::msleep(100);
    }
    ~ColourPatch() { xcb_disconnect(m_connection); }
    bool isOpen() const { return m_window != 0; }
    void paint(QRgb colour)
    {
        const quint32 pixel = colour & 0xffffff;
        xcb_change_window_attributes(m_connection, m_window, XCB_CW_BACK_PIXEL, &pixel);
        xcb_clear_area(m_connection, 0, m_window, 0, 0, 0, 0);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
};

void wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

void x11Figures()
{
    ColourPatch patch;
    if (!patch.isOpen())
        return;
    X11ScreenBackend backend;
    const QList<DisplayInfo> displays = backend.displays();
    const auto main = std::find_if(displays.begin(), displays.end(), [](const DisplayInfo &d) { return d.isMain; });
    if (main == displays.end())
        return;
    printPath("X11", measurePath(backend, main->id, QPoint(32, 32), [&](QRgb c) { patch.paint(c); }));
}

} // namespace

int runWaylandPath()
{
    ColourWindow window;
    window.resize(640, 480);
    window.show();
    wait(500);
    WaylandScreenBackend backend;
    std::optional<ShareStart> started;
    backend.beginShare(0, {}, [&](ShareStart s) { started = std::move(s); });
    QElapsedTimer clock;
    clock.start();
    while (!started && clock.elapsed() < 20000)
        wait(10);
    if (!started || !started->errorCode.isEmpty()) {
        std::printf("  Wayland  not measured: the share did not start (%s)\n",
                    started ? qPrintable(started->errorCode + ": " + started->errorMessage) : "no answer");
        return 1;
    }
    const auto displays = backend.displays();
    const QPoint centre = displays.isEmpty() ? QPoint(320, 240) : displays.first().bounds.center();
    printPath("Wayland", measurePath(backend, started->displayId.value_or(0), centre, [&](QRgb c) {
                  window.colour = QColor(c);
                  window.update();
              }));
    backend.endShare();
    return 0;
}

void waylandAgainstX11()
{
    std::printf("capture path, X11 (Xvfb, MIT-SHM + DAMAGE) and Wayland (headless sway, portal + PipeWire):\n");
    x11Figures();
    const QString dir = QDir::temp().filePath(QStringLiteral("orvane-bench-wl-%1").arg(::getpid()));
    QProcess session;
    QProcessEnvironment scriptEnv = QProcessEnvironment::systemEnvironment();
    scriptEnv.insert(QStringLiteral("XDPW_SHIM"), QStringLiteral(ORVANE_XDPW_SHIM));
    session.setProcessEnvironment(scriptEnv);
    session.setProcessChannelMode(QProcess::MergedChannels);
    // The size of the tests' Xvfb screen, so the two paths encode the same number of pixels.
    session.start(QStringLiteral(ORVANE_WAYLAND_SESSION),
                  {QStringLiteral("start"), dir, QStringLiteral("sway"), QStringLiteral("1920x1080")});
    if (!session.waitForFinished(30000) || session.exitCode() != 0) {
        std::printf("  Wayland  not measured: no headless sway session here (%s)\n",
                    session.readAll().trimmed().constData());
        QProcess::execute(QStringLiteral(ORVANE_WAYLAND_SESSION), {QStringLiteral("stop"), dir});
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QFile envFile(QDir(dir).filePath(QStringLiteral("env")));
    envFile.open(QIODevice::ReadOnly);
    static const QRegularExpression assignment(QStringLiteral("([A-Z_]+)=(\\S*)"));
    for (auto it = assignment.globalMatch(QString::fromUtf8(envFile.readAll())); it.hasNext();) {
        const auto m = it.next();
        env.insert(m.captured(1), m.captured(2));
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString self = QCoreApplication::applicationFilePath();
    if (::getuid() == 0) {
        const QString user = env.value(QStringLiteral("WL_USER"));
        const QStringList asUser{QStringLiteral("--reuid=") + user, QStringLiteral("--regid=") + user,
                                 QStringLiteral("--init-groups"), QStringLiteral("--")};
        // A build under root's home is closed to the session's user: it runs a copy then.
        QString program = self;
        if (QProcess::execute(QStringLiteral("setpriv"),
                              asUser + QStringList{QStringLiteral("test"), QStringLiteral("-x"), self})
            != 0) {
            program = QDir(dir).filePath(QStringLiteral("bench_capture"));
            QFile::copy(self, program);
            QFile::setPermissions(program, QFile::permissions(self) | QFileDevice::ReadOther | QFileDevice::ExeOther);
        }
        run.start(QStringLiteral("setpriv"), asUser + QStringList{program, QStringLiteral("--wayland-path")});
    } else {
        run.start(self, {QStringLiteral("--wayland-path")});
    }
    run.waitForFinished(120000);
    std::fputs(run.readAllStandardOutput().constData(), stdout);
    QProcess::execute(QStringLiteral(ORVANE_WAYLAND_SESSION), {QStringLiteral("stop"), dir});
    QDir(dir).removeRecursively();
    std::printf("  (CPU: the capture tick's grab + encode, plus this process's other threads, PipeWire's copy\n"
                "   among them; the X server's and the compositor's own work is not counted)\n");
}
