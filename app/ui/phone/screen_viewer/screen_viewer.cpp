// The phone's screen viewer: stream, faces, frame rate, zoom and remote input.
#include "ui/phone/screen_viewer/screen_viewer.h"

#include "logging.h"
#include "models/ports.h"
#include "services/certificate_pin.h"
#include "store/app_store.h"
#include "ui/phone/common/haptics.h"
#include "ui/bridge/store_bridge.h"

#include <QDebug>
#include <QSslCertificate>
#include <QUrl>
#include <cmath>

namespace orvane::ui {

ScreenViewer::ScreenViewer(QObject *parent) : QObject(parent)
{
    m_tickTimer.setInterval(std::chrono::seconds(1));
    connect(&m_tickTimer, &QTimer::timeout, this, &ScreenViewer::_tick);
    m_reconnectTimer.setSingleShot(true);
    m_reconnectTimer.setInterval(kReconnectWait);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        // The store listener may have started a stream meanwhile.
        if (m_shown && !m_stream)
            _startStream();
    });
    connect(&m_decoder, &FrameDecoder::decoded, this, &ScreenViewer::showFrame);
    m_rippleTimer.setSingleShot(true);
    m_rippleTimer.setInterval(kRippleDuration);
    connect(&m_rippleTimer, &QTimer::timeout, this, [this] {
        m_rippleShown = false;
        Q_EMIT rippleChanged();
    });
}

ScreenViewer::~ScreenViewer() { end(); }

QString ScreenViewer::streamHost(const AppStore &store)
{
    if (store.wifiIp && !store.wifiIp->isEmpty())
        return *store.wifiIp;
    if (store.linkMemory() && !store.linkMemory()->host.isEmpty())
        return store.linkMemory()->host;
    if (store.foundMac && !store.foundMac->host.isEmpty())
        return store.foundMac->host;
    return {};
}

void ScreenViewer::setBridge(StoreBridge *bridge)
{
    if (m_bridge == bridge)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_bridge = bridge;
    m_store = bridge ? bridge->appStore() : nullptr;
    if (m_store && m_shown)
        connect(m_store, &AppStore::changed, this, &ScreenViewer::_onStoreChange);
    Q_EMIT bridgeChanged();
}

StoreBridge *ScreenViewer::bridge() const { return m_bridge; }

void ScreenViewer::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    m_window = window;
    if (m_shown)
        m_orientation.setWindow(window);
    Q_EMIT windowChanged();
}

void ScreenViewer::setViewportSize(QSizeF size)
{
    if (size == m_viewport)
        return;
    m_viewport = size;
    keepPictureInView();
    Q_EMIT pictureChanged();
}

void ScreenViewer::componentComplete()
{
    m_shown = true;
    m_orientation.setWindow(m_window);
    m_orientation.lock(WindowOrientation::Lock::portrait);
    if (m_store)
        connect(m_store, &AppStore::changed, this, &ScreenViewer::_onStoreChange);
    if (m_store && m_store->isViewingScreen)
        _startStream();
    m_tickTimer.start();
}

void ScreenViewer::end()
{
    if (!m_shown)
        return;
    m_shown = false;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_tickTimer.stop();
    m_reconnectTimer.stop();
    m_rippleTimer.stop();
    dropStream();
    m_orientation.release();
}

void ScreenViewer::_onStoreChange()
{
    if (m_shown && m_connecting && !m_failed && m_store && m_store->isViewingScreen && !m_stream)
        _startStream();
}

void ScreenViewer::_startStream()
{
    if (!m_store)
        return;
    const QString host = streamHost(*m_store);
    if (host.isEmpty()) {
        const QString noun = words().noun;
        fail(QStringLiteral("%1 IP not found.").arg(noun.left(1).toUpper() + noun.mid(1)));
        return;
    }
    // A phone that pinned its desktop's certificate watches over TLS with it whenever
    // the desktop's stream answers TLS; the picture is as private as the link.
    const std::optional<QByteArray> pin = m_store->linkMemory() ? m_store->linkMemory()->fingerprint : std::nullopt;
    const bool tls = pin && m_store->screenShareTls;
    QUrl url;
    url.setScheme(tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(host);
    url.setPort(m_store->screenSharePort);
    url.setPath(QStringLiteral("/stream"));
    // No more pixels than the screen shows: the desktop scales down before it encodes.
    if (const QSize pixels = screenPixels(); !pixels.isEmpty())
        url.setQuery(QStringLiteral("size=%1x%2").arg(pixels.width()).arg(pixels.height()));
    m_stream = new MjpegStream(this);
    connect(m_stream, &MjpegStream::answered, this, [this] {
        m_connecting = false; // "Waiting for first frame…" until one arrives
        Q_EMIT stateChanged();
    });
    connect(m_stream, &MjpegStream::frameReceived, this, &ScreenViewer::onFrame);
    connect(m_stream, &MjpegStream::ended, this, &ScreenViewer::onEnded);
    qCInfo(lcUi).noquote() << QStringLiteral("Screen stream: ") + url.toString();
    MjpegStream::CertificateCheck check;
    if (tls)
        check = [fingerprint = *pin](const QSslCertificate &c) { return certificateFingerprint(c) == fingerprint; };
    m_stream->open(url, MjpegStream::kConnectLimit, check);
}

void ScreenViewer::onFrame(const QByteArray &jpeg)
{
    if (!m_shown)
        return;
    ++m_framesThisSecond;
    m_decoder.decode(jpeg);
}

// A frame that does not decode never gets here: no blank between pictures.
void ScreenViewer::showFrame(const QImage &image)
{
    if (!m_shown || !m_stream)
        return;
    const bool first = m_image.isNull() || m_image.size() != image.size();
    m_image = image;
    if (first) {
        keepPictureInView();
        Q_EMIT stateChanged();
    }
    Q_EMIT pictureChanged();
}

void ScreenViewer::onEnded(const QString &text)
{
    dropStream();
    if (m_shown)
        fail(text);
}

void ScreenViewer::fail(const QString &text)
{
    m_connecting = false;
    m_failed = true;
    m_errorText = text;
    qCInfo(lcUi).noquote() << QStringLiteral("Screen stream failed: ") + text;
    Q_EMIT stateChanged();
}

void ScreenViewer::dropStream()
{
    m_decoder.clear(); // a picture of the old stream must not turn up later
    if (!m_stream)
        return;
    m_stream->close();
    m_stream->deleteLater();
    m_stream = nullptr;
}

void ScreenViewer::_tick()
{
    m_frameRate = m_framesThisSecond;
    m_framesThisSecond = 0;
    Q_EMIT stateChanged();
}

ScreenViewer::Face ScreenViewer::face() const
{
    if (m_failed)
        return Face::Failed;
    if (m_connecting)
        return Face::Connecting;
    return hasFrame() ? Face::Picture : Face::Waiting;
}

DesktopWords ScreenViewer::words() const
{
    return m_bridge ? m_bridge->desktopWords() : desktopWords(std::nullopt, QString());
}

QString ScreenViewer::portNote() const
{
    const DesktopWords w = words();
    const QString app = w.mac ? QStringLiteral("the Mac app") : QStringLiteral("Orvane on ") + w.called;
    return QStringLiteral("Make sure to completely restart %1 so it uses the correct screen share port (%2).")
        .arg(app)
        .arg(kScreenSharePort);
}

QString ScreenViewer::desktopAskNote() const
{
    return QStringLiteral("A Linux desktop on Wayland asks first: choose the screen there and press Share (on GNOME "
                          "and KDE, also turn on \u201cAllow remote interaction\u201d so taps and typing work). If "
                          "it was refused, go back and ask again.");
}

QString ScreenViewer::connectingText() const { return QStringLiteral("Connecting to %1\u2026").arg(words().screen()); }

QString ScreenViewer::enableHint() const
{
    return QStringLiteral("Make sure screen sharing is enabled on your %1.").arg(words().noun);
}

QString ScreenViewer::keyboardTitle() const { return QStringLiteral("Type on ") + words().called; }

QString ScreenViewer::statusText() const
{
    if (m_failed)
        return QStringLiteral("Disconnected");
    if (m_connecting)
        return QStringLiteral("Connecting…");
    return QStringLiteral("Live · %1 fps").arg(m_frameRate);
}

QString ScreenViewer::controlText() const
{
    return m_controlOn ? QStringLiteral("Control On") : QStringLiteral("View Only");
}

QString ScreenViewer::hintText() const
{
    return QStringLiteral("Tap to click · Long-press = right-click · 2-finger scroll");
}

// ---- the HUD ----

void ScreenViewer::back()
{
    // At once, not when the view goes: nothing more is read from the stream.
    dropStream();
    if (m_store)
        m_store->stopPhoneScreenShare();
}

void ScreenViewer::reconnect()
{
    dropStream();
    m_connecting = true;
    m_failed = false;
    m_image = QImage();
    Q_EMIT stateChanged();
    Q_EMIT pictureChanged();
    if (m_store)
        m_store->requestScreenShare();
    m_reconnectTimer.start();
}

void ScreenViewer::zoomIn()
{
    m_transform.scaleAbout(QPointF(m_viewport.width() / 2, m_viewport.height() / 2), kZoomIn);
    keepPictureInView();
    Q_EMIT pictureChanged();
}

void ScreenViewer::zoomOut()
{
    m_transform.scaleAbout(QPointF(m_viewport.width() / 2, m_viewport.height() / 2), kZoomOut);
    keepPictureInView();
    Q_EMIT pictureChanged();
}

QSize ScreenViewer::screenPixels() const
{
    if (!m_window)
        return {};
    const QSize turned = WindowOrientation::turned(
        m_window->size(), m_landscape ? WindowOrientation::Lock::landscape : WindowOrientation::Lock::portrait);
    return turned * m_window->devicePixelRatio();
}

void ScreenViewer::toggleLandscape()
{
    m_landscape = !m_landscape;
    m_orientation.lock(m_landscape ? WindowOrientation::Lock::landscape : WindowOrientation::Lock::portrait);
    // The screen turned: the picture is asked for again at its new size, the old one
    // staying up until the first new frame.
    if (m_stream) {
        dropStream();
        _startStream();
    }
    Q_EMIT stateChanged();
}

void ScreenViewer::toggleControl()
{
    m_controlOn = !m_controlOn;
    Q_EMIT stateChanged();
}

void ScreenViewer::sendText(const QString &text)
{
    if (!text.isEmpty() && m_store)
        m_store->sendRemoteText(text);
}

// ---- gestures ----

QRectF ScreenViewer::fittedPicture() const { return fitInside(QSizeF(m_image.size()), m_viewport); }

void ScreenViewer::keepPictureInView()
{
    if (!m_image.isNull() && !m_viewport.isEmpty())
        m_transform.keepInView(fittedPicture(), m_viewport);
}

void ScreenViewer::tap(QPointF at) { _sendClick(at, 0); }

void ScreenViewer::longPress(QPointF at)
{
    if (!m_controlOn)
        return;
    Haptics::tap(HapticTap::medium);
    _sendClick(at, 1);
}

void ScreenViewer::_sendClick(QPointF at, int button)
{
    if (!m_controlOn || m_image.isNull() || !m_store)
        return;
    const QRectF picture = fittedPicture();
    // A tap on the black beside the picture is on nothing of the desktop's.
    const auto fraction = pictureFraction(m_transform.toLayer(at) - picture.topLeft(), picture.size());
    if (!fraction)
        return;
    m_store->sendRemoteClick(fraction->x(), fraction->y(), button);
    m_rippleAt = at;
    m_rippleShown = true;
    Q_EMIT rippleChanged();
    Q_EMIT rippleStarted();
    m_rippleTimer.start();
}

void ScreenViewer::sendScroll(QPoint steps)
{
    if (steps.isNull() || !m_controlOn || !m_store)
        return;
    m_store->sendRemoteScroll(steps.x(), steps.y());
}

void ScreenViewer::wheel(QPointF angleDelta)
{
    if (m_controlOn)
        sendScroll(m_scroll.wheel(angleDelta));
}

void ScreenViewer::pinchStarted()
{
    m_gesture = Gesture::deciding;
    m_pinchFrom = m_transform.scale;
    m_pinchLastScale = 1.0;
    m_pinchLastCentre.reset();
    m_scroll.reset();
}

void ScreenViewer::pinchMoved(double activeScale, QPointF centroid)
{
    if (m_gesture == Gesture::none || !(activeScale > 0))
        return;
    if (!m_pinchLastCentre) {
        m_pinchStartCentre = centroid;
        m_pinchLastCentre = centroid;
        m_pinchLastScale = activeScale;
        return;
    }
    const QPointF moved = centroid - *m_pinchLastCentre;
    if (m_gesture == Gesture::deciding) {
        const QPointF travel = centroid - m_pinchStartCentre;
        if (std::abs(activeScale - 1.0) >= kPinchDecides)
            m_gesture = Gesture::zooming;
        else if (std::hypot(travel.x(), travel.y()) >= kDragDecides)
            m_gesture = Gesture::dragging;
    }
    if (m_gesture == Gesture::zooming && !m_image.isNull()) {
        m_transform.zoomAbout(centroid, activeScale / m_pinchLastScale, m_pinchFrom);
        m_transform.panBy(moved, fittedPicture(), m_viewport);
        Q_EMIT pictureChanged();
    } else if (m_gesture == Gesture::dragging) {
        // The picture follows as far as it can; the rest of the drag scrolls.
        const QPointF rest = m_image.isNull() ? moved : m_transform.panBy(moved, fittedPicture(), m_viewport);
        Q_EMIT pictureChanged();
        if (m_controlOn)
            sendScroll(m_scroll.drag(rest));
    }
    m_pinchLastCentre = centroid;
    m_pinchLastScale = activeScale;
}

void ScreenViewer::pinchEnded() { m_gesture = Gesture::none; }

void ScreenViewer::panStarted() { m_panLast = QPointF(); }

void ScreenViewer::panMoved(QPointF translation)
{
    const QPointF moved = translation - m_panLast;
    m_panLast = translation;
    if (m_image.isNull())
        return;
    m_transform.panBy(moved, fittedPicture(), m_viewport);
    Q_EMIT pictureChanged();
}

} // namespace orvane::ui
