#pragma once
// The Wayland screen backend. Capture: the desktop portal's ScreenCast (or RemoteDesktop)
// session and its PipeWire stream; a new buffer means the screen may have changed, the
// role DAMAGE plays on X11. Input: wlroots' virtual pointer and keyboard where the
// compositor offers them (sway, Hyprland), else the RemoteDesktop portal on the same
// session as the capture (GNOME, KDE), else none. The portal's chooser decides which
// screen is shared; its restore token lets the next share skip it.
#include "host/plugins/screen_backend.h"
#include "host/wayland/pipewire_capture.h"
#include "host/wayland/wayland_link.h"
#include "host/wayland/wlr_virtual_input.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace orvane::host {

class PortalShareSession;

class WaylandScreenBackend : public QObject, public ScreenBackend {
    Q_OBJECT
public:
    enum class InputPath { none, virtualDevices, remoteDesktop };
    // How long a started stream may take to run, and then to show its first picture before
    // the share goes ahead without one (a still screen may send none until it changes).
    static constexpr std::chrono::milliseconds kStreamLimit{10000};
    static constexpr std::chrono::milliseconds kFirstFrameWait{1000};
    // Remote input waiting for its devices, and text waiting to be typed, are bounded.
    static constexpr int kMaxWaitingInput = 256;
    static constexpr qsizetype kMaxPendingKeys = 65536;
    static constexpr int kKeysPerTurn = 32;
    static constexpr std::chrono::milliseconds kVirtualKeyTurn{5};
    static constexpr std::chrono::milliseconds kPortalKeyEventGap{16};
    // How long a portal session's pointer takes to wake after its first motion.
    static constexpr std::chrono::milliseconds kPointerWakeTime{300};
    // Between a portal pointer motion and the button that follows it.
    static constexpr std::chrono::milliseconds kPortalMotionGap{50};

    explicit WaylandScreenBackend(QObject *parent = nullptr);
    ~WaylandScreenBackend() override;

    QList<DisplayInfo> displays() override;
    bool screenRecordingAllowed() override { return true; } // the portal asks, at the share
    bool accessibilityTrusted(bool prompt) override;
    void beginShare(quint32 displayId, const QString &restoreToken, std::function<void(ShareStart)> done) override;
    void endShare() override;
    std::optional<RawFrame> grab(quint32 displayId) override;
    bool screenMayHaveChanged() override { return m_capture.takeChanged(); }
    bool watchChanges(std::function<void()> onChange) override;
    void click(QPointF point, int button) override;
    void move(QPointF point) override;
    void scroll(int vertical, int horizontal) override;
    void typeText(const QString &text) override;

    InputPath inputPath();
    bool streaming() const { return m_capture.running(); }
    qint64 framesReceived() const { return m_capture.framesReceived(); }
    bool typingIdle() const { return m_pendingKeys.isEmpty() && m_waitingInput.isEmpty(); }

private:
    void logOffer();
    void onSessionReady();
    void onStreaming();
    void onFirstFrame();
    void finishShare(ShareStart start);
    void failShare(const QString &code, const QString &detail);
    // Runs `action` once the input devices can be used (at once, or after they settled).
    void whenInputReady(std::function<void()> action);
    void settleInput();
    void runWaitingInput();
    void pumpKeys();
    void pressPointer(QPointF point, quint32 evdevButton);
    void warmUpPointer(QPointF point);
    std::optional<QPointF> toStream(QPointF point) const;

    QDBusConnection m_bus;
    WaylandLink m_link;
    WlrVirtualInput m_virtual{m_link};
    std::unique_ptr<PortalShareSession> m_session;
    PipeWireCapture m_capture;
    QMetaObject::Connection m_changeWatch;
    std::function<void(ShareStart)> m_pendingDone;
    QTimer m_streamLimit;
    QTimer m_firstFrameWait;
    QRect m_sharedRect; // the shared screen in layout coordinates, once streaming
    std::optional<quint32> m_sharedDisplayId;

    QDeadlineTimer m_inputReadyAt;
    QList<std::function<void()>> m_waitingInput;
    QTimer m_inputTimer;
    QList<quint32> m_pendingKeys;
    QTimer m_keyTimer;
    InputPath m_loggedPath = InputPath::none;
    bool m_keyDown = false;     // the portal holds the first pending key pressed
    bool m_pointerWarm = false; // the portal session's pointer had its first motion
};

} // namespace orvane::host
