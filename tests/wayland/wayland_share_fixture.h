#pragma once
// What the Wayland screen-share suites share: a headless session started once per suite,
// a test window in it, the real desktop program in it (headless, as the session's user),
// and a paired phone on loopback.
#include "orvane_process.h"
#include "support/ws_peer.h"
#include "wayland_session.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {

// The Qt window of tests/wayland/wl_test_window, on Wayland in the session.
class WaylandTestWindow {
public:
    static inline const QString kAppId = QStringLiteral("org.orvane.TestWindow");
    explicit WaylandTestWindow(const WaylandSession &session, const QString &appId = kAppId);
    ~WaylandTestWindow();
    bool waitShown();
    bool setColour(QRgb colour);
    // Lines the window reported, from the first one starting with `prefix`.
    QStringList lines(const QString &prefix);
    // The text its key presses typed so far.
    QString typed();
    // What its Ctrl+V pastes read from the clipboard, in order.
    QStringList pasted();
    void forget(); // drops the lines read so far
    QString errors();

private:
    void read();
    std::unique_ptr<QProcess> m_process;
    QStringList m_lines;
};

struct ShareRun {
    int port = 0;
    QSize size;
};

class WaylandShareSuite : public ::testing::Test {
protected:
    // Starts the session and everything in it, once for the suite.
    static void startSuite(WaylandSession::Compositor compositor);
    static void stopSuite();
    void SetUp() override;

    // The phone asks for the share; the stream's port and size once it started.
    static std::optional<ShareRun> startShare(std::chrono::milliseconds limit = std::chrono::seconds(30));
    static bool stopShare();
    // Where the window's colour covers the frame (within JPEG's error); empty when nowhere.
    static QRect areaOf(const QImage &frame, QRgb colour);
    static bool near(QRgb a, QRgb b, int tolerance = 24);
    // The phone runs one of the desktop's tiles (kActionDocument); its result message.
    static std::optional<nlohmann::ordered_json> runTile(const QString &tileId,
                                                         std::chrono::milliseconds limit = std::chrono::seconds(10));

    struct Suite {
        std::unique_ptr<WaylandSession> session;
        std::unique_ptr<WaylandTestWindow> window;
        std::unique_ptr<OrvaneProcess> desktop;
        std::unique_ptr<WsPeer> phone;
        QString skipped;       // why the suite cannot run here
        QString failed;        // why its set-up failed
        QString desktopFolder; // where the desktop's screenshots go
    };
    static Suite *suite;
};

} // namespace orvane::test
