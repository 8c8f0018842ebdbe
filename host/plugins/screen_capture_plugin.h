#pragma once
// "orvane/screen_capture": lists the displays, captures one at up to the asked rate as
// JPEG into an MJPEGServer that the phone watches, and turns the phone's remote input
// into synthetic events on that display. Channel calls, the capture timer, grabbing and
// encoding all run on the main thread; only the fan-out to viewers runs on the
// server's own threads.
//
// A change on screen is grabbed as soon as the backend reports it (X11 DAMAGE, a
// PipeWire frame), no sooner than 1 / fps after the grab before; backends that cannot
// report changes are asked on every tick of the rate. Only a possible change is grabbed
// and encoded, so a still screen costs no grab and no encoding; so that viewers can
// tell a still screen from a dead stream, its newest image is sent again once a second.
// Each grab is encoded once per picture size the viewers asked for (sized_frames.h).
//
// Methods (argument maps; absent or mistyped values take the default):
//   "startCapture"  {"fps": int 15, "quality": int percent 60, "displayId": uint32 main,
//                    "restoreToken": text (the last start's, so the system's chooser need not show),
//                    "tlsCertificateFile", "tlsKeyFile": PEM paths (optional)}
//                   -> {"port", "width", "height", "capture": int, this capture's number,
//                   "restoreToken" (when the system gave one), "tls": bool} or an error:
//                   "PERMISSION_DENIED", "SERVER_ERROR", "CANCELLED" (stopped while waiting), or
//                   the backend's own ("SHARE_REFUSED", "PORTAL_UNAVAILABLE", "CAPTURE_FAILED").
//                   The answer may wait for the user (a Wayland portal's dialog). With the two
//                   files the stream also answers TLS with them ("tls" true); without, or when
//                   they do not load, it is plain only.
//   "waitForCaptureEnd" {"capture": int} -> {"failed": bool, "message": text}, answered once
//                   that capture has ended (at once when it has): "failed" when its stream
//                   server could go on no longer (the capture was then stopped, "message"
//                   says why), not when it was stopped or replaced.
//   "stopCapture"   -> null
//   "getStatus"     -> {"running": bool, "port": int, "width": int, "height": int}
//   "getDisplays"   -> [{"id", "name": "Display N", "width", "height", "x", "y", "isMain"}]
//   "injectClick"   {"x": 0.5, "y": 0.5 (fractions of the display), "button": 0 left / 1 right} -> null
//   "injectScroll"  {"dx": 0.0, "dy": 0.0} -> null (wheel steps of -3 × the amount)
//   "injectMove"    {"x": 0.5, "y": 0.5} -> null
//   "injectText"    {"text": text} -> null
//   "setAllowedViewers" {"addresses": [IPv4 text, ...]} -> null
//       Only these peers get "/stream" (the app passes the addresses that hold a paired
//       link connection, and again whenever that set changes); viewers no longer on the
//       list are disconnected. Entries that are not IPv4 addresses are ignored. The list
//       starts empty and outlives captures. "pagePort" (int, optional): the port of the
//       desktop's browser deck, whose pages on the stream's own host may read the
//       stream (CORS); absent or out of range, no page may.
#include "channels/channel_names.h"
#include "channels/method_channel.h"
#include "host/plugins/jpeg_encoder.h"
#include "host/plugins/mjpeg_server.h"
#include "host/plugins/screen_backend.h"
#include "host/plugins/sized_frames.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <memory>
#include <optional>

namespace orvane::host {

class ScreenCapturePlugin : public QObject {
    Q_OBJECT
public:
    static inline const QString channelName = channels::names::screenCapture::channel;
    // How long a still screen goes before its newest image is sent again.
    static constexpr int repeatIntervalMs = 1000;

    explicit ScreenCapturePlugin(std::shared_ptr<ScreenBackend> backend, QObject *parent = nullptr);
    ~ScreenCapturePlugin() override;

    static ScreenCapturePlugin *registerWith(channels::ChannelMessenger &messenger,
                                             std::shared_ptr<ScreenBackend> backend, QObject *owner);

    void handle(const QString &method, const QVariant &argument, channels::MethodResult result);

    // The point of display `bounds` at fractions x, y (no clamping).
    static QPointF mapToDisplay(QRect bounds, double x, double y);
    // Wheel values (vertical, horizontal) for a scroll request: -3 × the amount, truncated.
    static std::pair<int, int> wheelValues(double dx, double dy);

    // One capture of the active display, encoded; nothing on failure (logged).
    std::optional<QByteArray> grabFrameJpeg(double quality);

    bool isCapturing() const { return m_isCapturing; }
    int capturePort() const { return m_capturePort; }
    double captureQuality() const { return m_captureQuality; }
    double captureFps() const { return m_captureFps; }
    std::optional<quint32> activeDisplayId() const { return m_activeDisplayId; }
    qint64 grabCount() const { return m_grabCount; }
    MJPEGServer *httpServer() const { return m_httpServer.get(); }

private:
    void startCapture(channels::MethodResult result);
    void stopCapture() { endCapture({}); }
    // Stops the running capture, if any; a failure (non-empty) says why it could not go on.
    void endCapture(const QString &failure);
    void waitForCaptureEnd(const QVariant &argument, channels::MethodResult result);
    void finishStart(ShareStart start);
    void captureTick();
    // The next tick in `ms` at the latest (sooner when one is already due sooner).
    void tickWithin(qint64 ms);
    // How long the rate still holds the next grab back.
    qint64 untilNextGrab() const;
    void onScreenChanged();
    QVariantList getDisplays();
    QVariantMap status();
    std::optional<DisplayInfo> activeDisplay();
    // The active display's pixels; `report` says whether this grab is one to log.
    std::optional<RawFrame> grabActive(bool *report);
    // One grab, encoded for each size the viewers asked for.
    std::optional<SizedFrames::Images> grabFramesForViewers();
    // The display point a click or move aims at; none when it is to be ignored.
    std::optional<QPointF> pointerTarget(const QVariant &argument);
    void injectClick(const QVariant &argument);
    void injectScroll(const QVariant &argument);
    void injectMove(const QVariant &argument);
    void injectText(const QVariant &argument);
    void setAllowedViewers(const QVariant &argument);

    std::shared_ptr<ScreenBackend> m_backend;
    JpegEncoder m_encoder;
    SizedFrames m_sizedFrames;

    QTimer *m_captureTimer = nullptr;
    std::unique_ptr<MJPEGServer> m_httpServer;
    bool m_isCapturing = false;
    int m_capture = 0;                          // the number of the running or the last capture
    QVariantMap m_lastEnd;                      // how the last capture ended
    QList<channels::MethodResult> m_endWaiters; // of the running capture
    int m_capturePort = 0;
    double m_captureQuality = 0.6;
    double m_captureFps = 15;
    QString m_tlsCertificateFile; // the desktop's certificate and key, for the stream's TLS
    QString m_tlsKeyFile;
    std::optional<quint32> m_activeDisplayId;
    qint64 m_grabCount = 0;
    bool m_frameOwed = false;       // a change not yet sent (or no image yet)
    QElapsedTimer m_sinceSent;      // since the last image went out, new or repeated
    QElapsedTimer m_sinceGrab;      // since the last grab was tried
    bool m_changesReported = false; // the backend tells of changes: no tick needed to look
    double m_tickQuality = 0.6;     // of the running capture
    int m_grabIntervalMs = 67;      // 1 / fps
    QSet<quint32> m_allowedViewers;
    quint16 m_pagePort = 0;                               // the browser deck's port, whose pages may read the stream
    std::optional<channels::MethodResult> m_pendingStart; // a start waiting for the backend
    QString m_restoreToken;
    bool m_grabFailing = false;
};

} // namespace orvane::host
