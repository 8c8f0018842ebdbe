#include "host/wayland/wayland_screen_backend.h"

#include "host/plugins/keysyms.h"
#include "host/wayland/portal_session.h"
#include "logging.h"

#include <QDebug>
#include <cmath>
#include <unistd.h>

namespace orvane::host {

namespace {

constexpr quint32 kButtonLeft = 0x110, kButtonRight = 0x111; // evdev BTN_LEFT, BTN_RIGHT
constexpr quint32 kShiftL = 0xffe1;
// A wheel step is one event; more than this many in one call is a runaway value.
constexpr int kMaxWheelSteps = 100;

void log(const QString &line) { qCInfo(lcHost).noquote() << QStringLiteral("Wayland screen sharing: ") + line; }

QString inputPathText(WaylandScreenBackend::InputPath path)
{
    switch (path) {
    case WaylandScreenBackend::InputPath::virtualDevices:
        return QStringLiteral("remote input through the compositor's virtual pointer and keyboard");
    case WaylandScreenBackend::InputPath::remoteDesktop:
        return QStringLiteral("remote input through the RemoteDesktop portal");
    case WaylandScreenBackend::InputPath::none: break;
    }
    return QStringLiteral("no remote input (the desktop did not allow remote interaction)");
}

} // namespace

WaylandScreenBackend::WaylandScreenBackend(QObject *parent) : QObject(parent), m_bus(QDBusConnection::sessionBus())
{
    m_streamLimit.setSingleShot(true);
    m_streamLimit.callOnTimeout(this, [this] {
        failShare(QStringLiteral("CAPTURE_FAILED"), QStringLiteral("the PipeWire stream did not start"));
    });
    m_firstFrameWait.setSingleShot(true);
    m_firstFrameWait.callOnTimeout(this, &WaylandScreenBackend::onFirstFrame);
    m_inputTimer.setSingleShot(true);
    m_inputTimer.callOnTimeout(this, &WaylandScreenBackend::runWaitingInput);
    m_keyTimer.callOnTimeout(this, &WaylandScreenBackend::pumpKeys);
    connect(&m_capture, &PipeWireCapture::streaming, this, &WaylandScreenBackend::onStreaming);
    connect(&m_capture, &PipeWireCapture::firstFrame, this, &WaylandScreenBackend::onFirstFrame);
    connect(&m_capture, &PipeWireCapture::ended, this, [this](const QString &reason) {
        log(QStringLiteral("the PipeWire stream ended: ") + reason);
        failShare(QStringLiteral("CAPTURE_FAILED"), reason);
        m_capture.stop();
    });
    connect(&m_link, &WaylandLink::lost, this, [this] { m_virtual.forget(); });
    // Said once at start, so that a machine without portals or PipeWire knows why.
    QTimer::singleShot(0, this, &WaylandScreenBackend::logOffer);
}

WaylandScreenBackend::~WaylandScreenBackend()
{
    // Closed now: no event loop may run after this.
    if (m_session)
        disconnect(m_session.get(), nullptr, this, nullptr);
    m_session.reset();
    endShare();
}

bool WaylandScreenBackend::watchChanges(std::function<void()> onChange)
{
    disconnect(m_changeWatch);
    if (onChange)
        m_changeWatch = connect(&m_capture, &PipeWireCapture::changed, this, std::move(onChange));
    return true;
}

void WaylandScreenBackend::logOffer()
{
    const bool virtualInput = m_link.ensure() && m_link.hasVirtualInput();
    PortalShareSession::readOffer(
        m_bus, this, [virtualInput](const PortalShareSession::Offer &offer, const QString &error) {
            if (!error.isEmpty()) {
                log(QStringLiteral("unavailable, no ScreenCast portal (%1). Install xdg-desktop-portal with the "
                                   "portal of your desktop and PipeWire.")
                        .arg(error));
                return;
            }
            constexpr uint both = PortalShareSession::kKeyboard | PortalShareSession::kPointer;
            const bool remoteDesktop = (offer.deviceTypes & both) == both;
            log(QStringLiteral("ScreenCast portal version %1; %2")
                    .arg(offer.screenCastVersion)
                    .arg(virtualInput        ? inputPathText(InputPath::virtualDevices)
                             : remoteDesktop ? inputPathText(InputPath::remoteDesktop)
                                             : QStringLiteral("no remote input on this desktop")));
        });
}

QList<DisplayInfo> WaylandScreenBackend::displays()
{
    QList<DisplayInfo> list;
    if (m_link.ensure())
        for (const WaylandLink::Output &o : m_link.outputs())
            list.append({o.name, o.geometry, false});
    // While a screen is shared, its stream's place and size are the truth.
    if (!m_sharedRect.isEmpty()) {
        auto same = std::find_if(list.begin(), list.end(),
                                 [&](const DisplayInfo &d) { return d.bounds.topLeft() == m_sharedRect.topLeft(); });
        if (same != list.end())
            same->bounds = m_sharedRect;
        else
            list.append({m_sharedDisplayId.value_or(0), m_sharedRect, false});
    }
    if (list.isEmpty())
        return list;
    auto main = std::find_if(list.begin(), list.end(),
                             [](const DisplayInfo &d) { return d.bounds.topLeft().isNull(); });
    (main != list.end() ? *main : list.first()).isMain = true;
    return list;
}

WaylandScreenBackend::InputPath WaylandScreenBackend::inputPath()
{
    if (m_link.ensure() && m_link.hasVirtualInput())
        return InputPath::virtualDevices;
    if (m_session && m_capture.running() && (m_session->pointerGranted() || m_session->keyboardGranted()))
        return InputPath::remoteDesktop;
    return InputPath::none;
}

bool WaylandScreenBackend::accessibilityTrusted(bool) { return inputPath() != InputPath::none; }

void WaylandScreenBackend::beginShare(quint32, const QString &restoreToken, std::function<void(ShareStart)> done)
{
    endShare();
    m_pendingDone = std::move(done);
    if (!m_bus.isConnected()) {
        failShare(QStringLiteral("PORTAL_UNAVAILABLE"), QStringLiteral("no D-Bus session bus"));
        return;
    }
    const bool virtualInput = m_link.ensure() && m_link.hasVirtualInput();
    m_session = std::make_unique<PortalShareSession>(m_bus);
    connect(m_session.get(), &PortalShareSession::ready, this, &WaylandScreenBackend::onSessionReady);
    connect(m_session.get(), &PortalShareSession::failed, this, &WaylandScreenBackend::failShare);
    connect(m_session.get(), &PortalShareSession::closed, this, [this] {
        log(QStringLiteral("the desktop ended the share"));
        m_capture.stop();
        m_sharedRect = {};
    });
    // Where the compositor takes virtual input, the portal need not be asked for it.
    m_session->start(!virtualInput, restoreToken);
}

void WaylandScreenBackend::onSessionReady()
{
    const QDBusUnixFileDescriptor remote = m_session->takePipeWireRemote();
    const int fd = ::dup(remote.fileDescriptor());
    QString error;
    if (fd < 0 || !m_capture.start(fd, m_session->stream().node, &error)) {
        failShare(QStringLiteral("CAPTURE_FAILED"), fd < 0 ? QStringLiteral("no PipeWire connection") : error);
        return;
    }
    m_streamLimit.start(kStreamLimit);
}

void WaylandScreenBackend::onStreaming()
{
    m_streamLimit.stop();
    if (m_pendingDone)
        m_firstFrameWait.start(kFirstFrameWait);
}

void WaylandScreenBackend::onFirstFrame()
{
    if (!m_pendingDone || !m_session)
        return;
    m_streamLimit.stop();
    m_firstFrameWait.stop();
    const auto latest = m_capture.latest();
    const QList<WaylandLink::Output> outputs = m_link.outputs();
    // The portal's place and size, else the picture's size on the first output.
    m_sharedRect = m_session->stream().rect.value_or(
        QRect(outputs.isEmpty() ? QPoint() : outputs.first().geometry.topLeft(),
              latest ? QSize(latest->width, latest->height)
                     : (outputs.isEmpty() ? QSize() : outputs.first().geometry.size())));
    m_sharedDisplayId.reset();
    for (const WaylandLink::Output &o : outputs)
        if (o.geometry.topLeft() == m_sharedRect.topLeft())
            m_sharedDisplayId = o.name;
    if (!m_sharedDisplayId)
        m_sharedDisplayId = 0;

    const InputPath path = inputPath();
    if (path == InputPath::remoteDesktop) {
        // The first key on a new portal keyboard can be lost while clients take its keymap:
        // a lone Shift goes first. Its release follows a moment later, as one sent at once
        // can be lost too, and a Shift left down would shift all the text.
        m_session->keysym(kShiftL, true);
        QTimer::singleShot(WlrVirtualInput::kSettleTime / 2, m_session.get(),
                           [session = m_session.get()] { session->keysym(kShiftL, false); });
        m_inputReadyAt.setRemainingTime(WlrVirtualInput::kSettleTime * 3 / 2);
    } else if (path == InputPath::virtualDevices) {
        settleInput();
        // wlroots sends a screen-copy client only what changed since its last copy: a new
        // share of a still screen would wait for a change. The cursor drawn a pixel aside
        // for a moment (longer than an output frame) makes one.
        if (!latest)
            whenInputReady([this] {
                m_virtual.nudge(false);
                QTimer::singleShot(100, this, [this] { m_virtual.nudge(true); });
            });
    }
    if (path != m_loggedPath || path == InputPath::none)
        log(inputPathText(path));
    m_loggedPath = path;
    log(QStringLiteral("sharing %1x%2 at %3,%4")
            .arg(m_sharedRect.width())
            .arg(m_sharedRect.height())
            .arg(m_sharedRect.x())
            .arg(m_sharedRect.y()));
    finishShare({{}, {}, m_sharedDisplayId, m_session->restoreToken()});
}

void WaylandScreenBackend::finishShare(ShareStart start)
{
    if (auto done = std::exchange(m_pendingDone, nullptr))
        done(std::move(start));
}

void WaylandScreenBackend::failShare(const QString &code, const QString &detail)
{
    if (!m_pendingDone)
        return;
    log(QStringLiteral("the share did not start (%1: %2)").arg(code, detail));
    m_streamLimit.stop();
    m_firstFrameWait.stop();
    finishShare({code, detail, std::nullopt, {}});
}

void WaylandScreenBackend::endShare()
{
    m_pendingDone = nullptr;
    m_streamLimit.stop();
    m_firstFrameWait.stop();
    m_capture.stop();
    // Closed later: this may run inside one of the session's own signals.
    if (m_session) {
        disconnect(m_session.get(), nullptr, this, nullptr);
        m_session.release()->deleteLater(); // its end closes the portal's session
    }
    m_sharedRect = {};
    m_sharedDisplayId.reset();
    m_pointerWarm = false;
    if (inputPath() != InputPath::virtualDevices) {
        m_waitingInput.clear();
        m_pendingKeys.clear();
        m_keyDown = false;
        m_keyTimer.stop();
    }
}

std::optional<RawFrame> WaylandScreenBackend::grab(quint32)
{
    if (!m_capture.running())
        return std::nullopt;
    return m_capture.latest();
}

// ---- input ----

void WaylandScreenBackend::settleInput()
{
    bool created = false;
    if (m_virtual.ensure(&created) && created)
        m_inputReadyAt.setRemainingTime(WlrVirtualInput::kSettleTime);
}

void WaylandScreenBackend::whenInputReady(std::function<void()> action)
{
    if (inputPath() == InputPath::virtualDevices)
        settleInput();
    if (m_inputReadyAt.hasExpired() && m_waitingInput.isEmpty()) {
        action();
        return;
    }
    if (m_waitingInput.size() >= kMaxWaitingInput)
        return;
    m_waitingInput.append(std::move(action));
    if (!m_inputTimer.isActive())
        m_inputTimer.start(std::max<qint64>(0, m_inputReadyAt.remainingTime()));
}

void WaylandScreenBackend::runWaitingInput()
{
    // In order; an action may close the gate again, and the rest then waits for it.
    while (!m_waitingInput.isEmpty()) {
        if (!m_inputReadyAt.hasExpired()) {
            m_inputTimer.start(std::max<qint64>(0, m_inputReadyAt.remainingTime()));
            return;
        }
        m_waitingInput.takeFirst()();
    }
}

std::optional<QPointF> WaylandScreenBackend::toStream(QPointF point) const
{
    if (m_sharedRect.isEmpty() || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    return QPointF(std::clamp(point.x() - m_sharedRect.x(), 0.0, double(m_sharedRect.width() - 1)),
                   std::clamp(point.y() - m_sharedRect.y(), 0.0, double(m_sharedRect.height() - 1)));
}

void WaylandScreenBackend::pressPointer(QPointF point, quint32 evdevButton)
{
    switch (inputPath()) {
    case InputPath::virtualDevices:
        m_virtual.move(point);
        if (evdevButton) {
            m_virtual.button(evdevButton, true);
            m_virtual.button(evdevButton, false);
        }
        break;
    case InputPath::remoteDesktop:
        if (const auto at = toStream(point)) {
            m_session->pointerMotion(*at);
            if (!evdevButton)
                break;
            // mutter places a motion on the stream by another path than a button, and a
            // button sent right after can overtake it: the press waits a moment, ahead of
            // whatever input is waiting already.
            m_inputReadyAt.setRemainingTime(kPortalMotionGap);
            m_waitingInput.prepend([this, evdevButton] {
                if (!m_session)
                    return;
                m_session->pointerButton(int(evdevButton), true);
                m_session->pointerButton(int(evdevButton), false);
            });
            if (!m_inputTimer.isActive())
                m_inputTimer.start(kPortalMotionGap);
        }
        break;
    case InputPath::none: break;
    }
}

void WaylandScreenBackend::warmUpPointer(QPointF point)
{
    // mutter drops the first events of a portal session's new pointer, even seconds after
    // the start: a first motion wakes the device, and the real input follows it shortly.
    if (inputPath() != InputPath::remoteDesktop || m_pointerWarm)
        return;
    m_pointerWarm = true;
    whenInputReady([this, point] {
        if (const auto at = toStream(point))
            m_session->pointerMotion(*at);
        m_inputReadyAt.setRemainingTime(kPointerWakeTime);
    });
}

void WaylandScreenBackend::click(QPointF point, int button)
{
    const quint32 evdevButton = button == 1 ? kButtonRight : kButtonLeft;
    warmUpPointer(point);
    whenInputReady([this, point, evdevButton] { pressPointer(point, evdevButton); });
}

void WaylandScreenBackend::move(QPointF point)
{
    warmUpPointer(point);
    whenInputReady([this, point] { pressPointer(point, 0); });
}

void WaylandScreenBackend::scroll(int vertical, int horizontal)
{
    // Ours scroll up and left for positive values; Wayland's and the portal's down and right.
    const int down = -std::clamp(vertical, -kMaxWheelSteps, kMaxWheelSteps);
    const int right = -std::clamp(horizontal, -kMaxWheelSteps, kMaxWheelSteps);
    whenInputReady([this, down, right] {
        for (const auto &[sideways, steps] : {std::pair{false, down}, std::pair{true, right}}) {
            if (!steps)
                continue;
            if (inputPath() == InputPath::virtualDevices)
                m_virtual.wheel(sideways, steps);
            else if (inputPath() == InputPath::remoteDesktop)
                m_session->axisDiscrete(sideways, steps);
        }
    });
}

void WaylandScreenBackend::typeText(const QString &text)
{
    QList<quint32> keysyms;
    for (char32_t c : text.toUcs4())
        if (const quint32 keysym = keysymForCharacter(c))
            keysyms.append(keysym);
    whenInputReady([this, keysyms] {
        const qsizetype room = kMaxPendingKeys - m_pendingKeys.size();
        if (keysyms.size() > room)
            log(QStringLiteral("typing too much at once: %1 characters dropped").arg(keysyms.size() - room));
        m_pendingKeys.append(keysyms.mid(0, std::max<qsizetype>(0, room)));
        if (!m_keyTimer.isActive())
            pumpKeys();
        if (!m_pendingKeys.isEmpty())
            m_keyTimer.start(inputPath() == InputPath::remoteDesktop ? kPortalKeyEventGap : kVirtualKeyTurn);
    });
}

void WaylandScreenBackend::pumpKeys()
{
    switch (inputPath()) {
    case InputPath::virtualDevices: {
        // A few keys a turn: the compositor's socket takes them without a backlog.
        const QList<quint32> batch = m_pendingKeys.mid(0, kKeysPerTurn);
        m_pendingKeys.remove(0, batch.size());
        m_virtual.type(batch);
        break;
    }
    case InputPath::remoteDesktop:
        // One press or one release a turn, a little apart: mutter finds the key (and the
        // Shift) of each keysym anew, and events that come too close together get the
        // wrong Shift or leave a key repeating.
        if (!m_keyDown) {
            m_session->keysym(m_pendingKeys.first(), true);
            m_keyDown = true;
        } else {
            m_session->keysym(m_pendingKeys.takeFirst(), false);
            m_keyDown = false;
        }
        break;
    case InputPath::none:
        m_pendingKeys.clear();
        m_keyDown = false;
        break;
    }
    if (m_pendingKeys.isEmpty())
        m_keyTimer.stop();
}

} // namespace orvane::host
