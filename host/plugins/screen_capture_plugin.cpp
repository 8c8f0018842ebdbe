#include "host/plugins/screen_capture_plugin.h"

#include "channels/channel_names.h"
#include "host/plugins/channel_args.h"
#include "host/plugins/plugin_handler.h"
#include "logging.h"
#include "models/bool_text.h"

#include <QDebug>
#include <QHostAddress>
#include <cmath>
#include <limits>
#include <utility>

namespace orvane::host {

namespace {

namespace names = channels::names::screenCapture;

const QString kPermissionMessage = QStringLiteral(
    "Screen Recording permission is required. Please enable Orvane in System Settings → Privacy & Security → "
    "Screen Recording, then try again.");

void log(const QString &line) { qCInfo(lcHost).noquote() << QStringLiteral("ScreenCapturePlugin: ") + line; }

// Turns a scroll amount into wheel steps: 1.5 becomes -4.5 and is cut to -4, while 0.2 ends as 0.
// NaN and infinity give 0, and the clamp comes before the cast because converting an out-of-range
// double to int is undefined.
int toWheel(double amount)
{
    const double scaled = amount * -3;
    if (!std::isfinite(scaled))
        return 0;
    return int(std::clamp(std::trunc(scaled), double(std::numeric_limits<qint32>::min()),
                          double(std::numeric_limits<qint32>::max())));
}

} // namespace

ScreenCapturePlugin::ScreenCapturePlugin(std::shared_ptr<ScreenBackend> backend, QObject *parent)
    : QObject(parent), m_backend(std::move(backend))
{}

ScreenCapturePlugin::~ScreenCapturePlugin() { stopCapture(); }

ScreenCapturePlugin *ScreenCapturePlugin::registerWith(channels::ChannelMessenger &messenger,
                                                       std::shared_ptr<ScreenBackend> backend, QObject *owner)
{
    auto *plugin = new ScreenCapturePlugin(std::move(backend), owner);
    routeChannelTo(messenger, channelName, plugin);
    return plugin;
}

// x and y are fractions of the display, so one input works at any resolution. On a 1280x720
// display whose left edge is at 1920 and top at 0, (0.5, 0.25) gives (2560, 180).
QPointF ScreenCapturePlugin::mapToDisplay(QRect bounds, double x, double y)
{
    return {bounds.left() + x * bounds.width(), bounds.top() + y * bounds.height()};
}

// The result is vertical first, the order scroll() takes, while the arguments are horizontal
// first: (0, 2) gives {-6, 0}, six lines down.
std::pair<int, int> ScreenCapturePlugin::wheelValues(double dx, double dy) { return {toWheel(dy), toWheel(dx)}; }

void ScreenCapturePlugin::handle(const QString &method, const QVariant &argument, channels::MethodResult result)
{
    // Methods that act on their argument and answer null.
    using ArgumentCommand = void (ScreenCapturePlugin::*)(const QVariant &);
    static const QHash<QString, ArgumentCommand> kArgumentCommands = {
        {QString(names::injectClick), &ScreenCapturePlugin::injectClick},
        {QString(names::injectScroll), &ScreenCapturePlugin::injectScroll},
        {QString(names::injectMove), &ScreenCapturePlugin::injectMove},
        {QString(names::injectText), &ScreenCapturePlugin::injectText},
        {QString(names::setAllowedViewers), &ScreenCapturePlugin::setAllowedViewers},
    };
    if (method == names::startCapture) {
        // Taken before any check: they stay even when the start fails.
        m_captureFps = double(args::integer(argument, QStringLiteral("fps")).value_or(15));
        m_captureQuality = double(args::integer(argument, QStringLiteral("quality")).value_or(60)) / 100.0;
        m_tlsCertificateFile = args::text(argument, QStringLiteral("tlsCertificateFile")).value_or(QString());
        m_tlsKeyFile = args::text(argument, QStringLiteral("tlsKeyFile")).value_or(QString());
        const auto displayId = args::integer(argument, QStringLiteral("displayId"));
        if (displayId && *displayId >= 0 && *displayId <= std::numeric_limits<quint32>::max()) {
            m_activeDisplayId = quint32(*displayId);
        } else {
            m_activeDisplayId.reset();
            for (const DisplayInfo &d : m_backend->displays())
                if (d.isMain)
                    m_activeDisplayId = d.id;
        }
        if (const auto token = args::text(argument, QStringLiteral("restoreToken")))
            m_restoreToken = *token;
        startCapture(std::move(result));
    } else if (method == names::stopCapture) {
        stopCapture();
        result.success();
    } else if (method == names::waitForCaptureEnd) {
        waitForCaptureEnd(argument, std::move(result));
    } else if (method == names::getStatus) {
        result.success(status());
    } else if (method == names::getDisplays) {
        result.success(getDisplays());
    } else if (const auto command = kArgumentCommands.constFind(method); command != kArgumentCommands.constEnd()) {
        (this->*command.value())(argument);
        result.success();
    } else {
        result.notImplemented();
    }
}

void ScreenCapturePlugin::startCapture(channels::MethodResult result)
{
    bool allowed = m_backend->screenRecordingAllowed();
    log(QStringLiteral("CGPreflightScreenCaptureAccess() = ") + boolText(allowed));
    if (!allowed) {
        allowed = m_backend->screenRecordingAllowed();
        log(QStringLiteral("CGRequestScreenCaptureAccess() = ") + boolText(allowed));
        if (!allowed) {
            result.error(QStringLiteral("PERMISSION_DENIED"), kPermissionMessage);
            return;
        }
    }

    stopCapture();
    // The backend may ask the user first (a Wayland portal's dialog): the answer waits.
    m_pendingStart = result;
    m_backend->beginShare(m_activeDisplayId.value_or(0), m_restoreToken, [this](ShareStart start) {
        if (m_pendingStart)
            finishStart(std::move(start));
    });
}

void ScreenCapturePlugin::finishStart(ShareStart start)
{
    const channels::MethodResult result = *m_pendingStart;
    m_pendingStart.reset();
    if (!start.errorCode.isEmpty()) {
        m_backend->endShare();
        result.error(start.errorCode, start.errorMessage);
        return;
    }
    if (start.displayId)
        m_activeDisplayId = start.displayId;
    if (!start.restoreToken.isEmpty())
        m_restoreToken = start.restoreToken;
    if (!m_backend->accessibilityTrusted(true))
        qCInfo(lcHost).noquote()
            << "Warning: Accessibility permission not granted. Remote control will not work until granted.";

    const QRect bounds = activeDisplay().value_or(DisplayInfo{}).bounds;
    auto server = std::make_unique<MJPEGServer>(0);
    const int capture = m_capture + 1;
    // From the listener thread; the server is stopped (and that thread joined) before this object goes.
    server->setFailureHandler([this, capture](const QString &why) {
        QMetaObject::invokeMethod(
            this,
            [this, capture, why] {
                if (capture == m_capture && m_isCapturing) {
                    log(QStringLiteral("The stream server cannot go on, the share ends: ") + why);
                    endCapture(why);
                }
            },
            Qt::QueuedConnection);
    });
    if (!m_tlsCertificateFile.isEmpty() && !m_tlsKeyFile.isEmpty())
        server->setTls(m_tlsCertificateFile, m_tlsKeyFile);
    try {
        server->start();
    } catch (const MJPEGServerError &e) {
        m_backend->endShare();
        result.error(QStringLiteral("SERVER_ERROR"), QStringLiteral("Failed to start MJPEG server: ") + e.toString());
        return;
    }
    // A viewer that asked for a size no image has yet: grab now, as the rate allows.
    server->setFrameWantedHandler([this, capture] {
        QMetaObject::invokeMethod(
            this,
            [this, capture] {
                if (capture == m_capture && m_isCapturing) {
                    m_frameOwed = true;
                    tickWithin(untilNextGrab());
                }
            },
            Qt::QueuedConnection);
    });
    server->setAllowedViewers(m_allowedViewers);
    server->setPagePort(m_pagePort);
    m_capturePort = server->port();
    m_httpServer = std::move(server);
    m_isCapturing = true;
    m_capture = capture;

    const double fps = std::isfinite(m_captureFps) && m_captureFps > 0 ? m_captureFps : 15.0;
    m_grabIntervalMs = std::max(1, int(std::lround(1000.0 / fps)));
    m_tickQuality = m_captureQuality;
    m_captureTimer = new QTimer(this);
    m_captureTimer->setTimerType(Qt::PreciseTimer);
    m_captureTimer->setSingleShot(true);
    m_frameOwed = true; // the new server has no image yet
    m_grabFailing = false;
    m_sinceGrab.invalidate();
    m_captureTimer->callOnTimeout(this, &ScreenCapturePlugin::captureTick);
    m_changesReported = m_backend->watchChanges([this] { onScreenChanged(); });
    m_captureTimer->start(0);

    QVariantMap answer{{QStringLiteral("port"), m_capturePort},
                       {QStringLiteral("width"), bounds.width()},
                       {QStringLiteral("height"), bounds.height()},
                       {QStringLiteral("capture"), m_capture},
                       {QStringLiteral("tls"), m_httpServer->servesTls()}};
    if (!m_restoreToken.isEmpty())
        answer.insert(QStringLiteral("restoreToken"), m_restoreToken);
    result.success(answer);
}

void ScreenCapturePlugin::endCapture(const QString &failure)
{
    if (m_pendingStart) {
        const channels::MethodResult pending = *m_pendingStart;
        m_pendingStart.reset();
        pending.error(QStringLiteral("CANCELLED"), QStringLiteral("The share was stopped before it started"));
    }
    m_backend->watchChanges({});
    m_backend->endShare();
    if (m_captureTimer) {
        m_captureTimer->stop();
        m_captureTimer->deleteLater();
        m_captureTimer = nullptr;
    }
    if (m_httpServer) {
        m_httpServer->stop();
        m_httpServer.reset();
    }
    if (!m_isCapturing)
        return;
    m_isCapturing = false;
    m_lastEnd = {{QStringLiteral("failed"), !failure.isEmpty()}, {QStringLiteral("message"), failure}};
    for (const channels::MethodResult &waiter : std::exchange(m_endWaiters, {}))
        waiter.success(m_lastEnd);
}

void ScreenCapturePlugin::waitForCaptureEnd(const QVariant &argument, channels::MethodResult result)
{
    const qint64 capture = args::integer(argument, QStringLiteral("capture")).value_or(0);
    if (capture == m_capture && m_isCapturing)
        m_endWaiters.append(std::move(result));
    else if (capture == m_capture && !m_lastEnd.isEmpty())
        result.success(m_lastEnd);
    else // an earlier capture, replaced or stopped since, or none at all
        result.success(QVariantMap{{QStringLiteral("failed"), false}, {QStringLiteral("message"), QString()}});
}

void ScreenCapturePlugin::onScreenChanged()
{
    if (m_isCapturing)
        tickWithin(untilNextGrab());
}

qint64 ScreenCapturePlugin::untilNextGrab() const
{
    return m_sinceGrab.isValid() ? std::max<qint64>(0, m_grabIntervalMs - m_sinceGrab.elapsed()) : 0;
}

void ScreenCapturePlugin::tickWithin(qint64 ms)
{
    if (!m_captureTimer || (m_captureTimer->isActive() && m_captureTimer->remainingTime() <= ms))
        return;
    m_captureTimer->start(int(std::min<qint64>(ms, repeatIntervalMs)));
}

void ScreenCapturePlugin::captureTick()
{
    if (!m_isCapturing || !m_httpServer)
        return;
    // Asked on every tick too: a change reported while the rate held it back is taken here.
    if (m_backend->screenMayHaveChanged())
        m_frameOwed = true;
    if (m_frameOwed && untilNextGrab() == 0) {
        m_sinceGrab.start();
        // A failed grab stays owed and is tried again a grab interval later.
        if (auto images = grabFramesForViewers()) {
            m_httpServer->pushFrames(*images);
            m_frameOwed = false;
            m_sinceSent.start();
        }
    } else if (!m_frameOwed && m_sinceSent.isValid() && m_sinceSent.hasExpired(repeatIntervalMs)) {
        m_httpServer->repeatLatestFrame();
        m_sinceSent.start();
    }
    // Without reports of changes, every tick of the rate looks; with them, the next
    // look is for the repeat, unless a change reported meanwhile brings it forward.
    if (m_frameOwed || !m_changesReported)
        tickWithin(untilNextGrab() > 0 ? untilNextGrab() : m_grabIntervalMs);
    else
        tickWithin(std::max<qint64>(1, repeatIntervalMs - m_sinceSent.elapsed()));
}

// Uses the stored id when there is one, else the main display. The display list is read on each
// call, so a moved or resized display is picked up.
std::optional<DisplayInfo> ScreenCapturePlugin::activeDisplay()
{
    for (const DisplayInfo &d : m_backend->displays())
        if (m_activeDisplayId ? d.id == *m_activeDisplayId : d.isMain)
            return d;
    return std::nullopt;
}

std::optional<RawFrame> ScreenCapturePlugin::grabActive(bool *report)
{
    const quint32 displayId = m_activeDisplayId ? *m_activeDisplayId : activeDisplay().value_or(DisplayInfo{}).id;
    const auto frame = m_backend->grab(displayId);
    if (!frame) {
        // Said once while the grabs keep failing, not on every tick.
        if (!std::exchange(m_grabFailing, true))
            log(QStringLiteral("grabFrameJpeg failed: CGDisplayCreateImage returned nil for display %1")
                    .arg(displayId));
        return std::nullopt;
    }
    m_grabFailing = false;
    *report = ++m_grabCount % 60 == 0;
    if (*report)
        log(QStringLiteral("Grabbed image %1x%2 for display %3").arg(frame->width).arg(frame->height).arg(displayId));
    return frame;
}

std::optional<QByteArray> ScreenCapturePlugin::grabFrameJpeg(double quality)
{
    bool report = false;
    const auto frame = grabActive(&report);
    if (!frame)
        return std::nullopt;
    auto jpeg = m_encoder.encode(*frame, quality);
    if (!jpeg) {
        log(QStringLiteral("grabFrameJpeg failed: NSBitmapImageRep representation failed"));
        return std::nullopt;
    }
    if (report)
        log(QStringLiteral("Successfully encoded JPEG of %1 bytes").arg(jpeg->size()));
    return jpeg;
}

std::optional<SizedFrames::Images> ScreenCapturePlugin::grabFramesForViewers()
{
    bool report = false;
    const auto frame = grabActive(&report);
    if (!frame)
        return std::nullopt;
    auto images = m_sizedFrames.encode(*frame, m_httpServer->viewerSizes(), m_tickQuality);
    if (!images) {
        log(QStringLiteral("grabFrameJpeg failed: NSBitmapImageRep representation failed"));
        return std::nullopt;
    }
    if (report)
        log(QStringLiteral("Successfully encoded JPEG of %1 bytes").arg(images->first().second.size()));
    return images;
}

// Names come from the place in the backend's list, starting at 1, not from the id, so a display's
// name can change when the list does.
QVariantList ScreenCapturePlugin::getDisplays()
{
    QVariantList list;
    int position = 0;
    for (const DisplayInfo &d : m_backend->displays()) {
        list.append(QVariantMap{
            {QStringLiteral("id"), qint64(d.id)},
            {QStringLiteral("name"), QStringLiteral("Display %1").arg(++position)},
            {QStringLiteral("width"), d.bounds.width()},
            {QStringLiteral("height"), d.bounds.height()},
            {QStringLiteral("x"), d.bounds.x()},
            {QStringLiteral("y"), d.bounds.y()},
            {QStringLiteral("isMain"), d.isMain},
        });
    }
    return list;
}

// The port keeps its last value after a stop, so it has meaning together with "running". Width and
// height describe the active display even when nothing is captured.
QVariantMap ScreenCapturePlugin::status()
{
    const QRect bounds = activeDisplay().value_or(DisplayInfo{}).bounds;
    return {{QStringLiteral("running"), m_isCapturing},
            {QStringLiteral("port"), m_capturePort},
            {QStringLiteral("width"), bounds.width()},
            {QStringLiteral("height"), bounds.height()}};
}

// Shared by click and move. A missing coordinate counts as 0.5, so an argument without x and y
// aims at the middle of the display.
std::optional<QPointF> ScreenCapturePlugin::pointerTarget(const QVariant &argument)
{
    // Without the permission (or a display) remote pointer input is ignored silently.
    if (!m_backend->accessibilityTrusted(false))
        return std::nullopt;
    const auto display = activeDisplay();
    if (!display)
        return std::nullopt;
    const double x = args::number(argument, QStringLiteral("x")).value_or(0.5);
    const double y = args::number(argument, QStringLiteral("y")).value_or(0.5);
    return mapToDisplay(display->bounds, x, y);
}

void ScreenCapturePlugin::injectClick(const QVariant &argument)
{
    const auto target = pointerTarget(argument);
    if (!target)
        return;
    const qint64 button = args::integer(argument, QStringLiteral("button")).value_or(0);
    // A value other than 1, or none, is a left click.
    m_backend->click(*target, button == 1 ? 1 : 0);
}

void ScreenCapturePlugin::injectMove(const QVariant &argument)
{
    if (const auto target = pointerTarget(argument))
        m_backend->move(*target);
}

// Needs no target, as the wheel acts without a position; a missing dx or dy counts as 0.
void ScreenCapturePlugin::injectScroll(const QVariant &argument)
{
    if (!m_backend->accessibilityTrusted(false))
        return;
    const auto [vertical, horizontal] = wheelValues(args::number(argument, QStringLiteral("dx")).value_or(0),
                                                    args::number(argument, QStringLiteral("dy")).value_or(0));
    m_backend->scroll(vertical, horizontal);
}

void ScreenCapturePlugin::injectText(const QVariant &argument)
{
    const auto text = args::text(argument, QStringLiteral("text"));
    if (!text || !m_backend->accessibilityTrusted(false))
        return;
    m_backend->typeText(*text);
}

void ScreenCapturePlugin::setAllowedViewers(const QVariant &argument)
{
    QSet<quint32> allowed;
    for (const QVariant &entry : args::list(argument, QStringLiteral("addresses")).value_or(QVariantList{})) {
        if (entry.typeId() != QMetaType::QString)
            continue;
        const QHostAddress address(entry.toString().trimmed());
        bool ok = false;
        const quint32 ipv4 = address.toIPv4Address(&ok); // also takes ::ffff:a.b.c.d
        if (ok)
            allowed.insert(ipv4);
    }
    m_allowedViewers = allowed;
    const auto pagePort = args::integer(argument, QStringLiteral("pagePort"));
    m_pagePort = pagePort && *pagePort > 0 && *pagePort <= 65535 ? quint16(*pagePort) : 0;
    if (m_httpServer) {
        m_httpServer->setAllowedViewers(m_allowedViewers);
        m_httpServer->setPagePort(m_pagePort);
    }
}

} // namespace orvane::host
