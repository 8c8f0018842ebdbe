#pragma once
// A screen-sharing session of the desktop portal: ScreenCast alone, or RemoteDesktop with
// the screen selected on the same session, which puts capture and input behind one dialog
// (GNOME, KDE). The steps: read what the portal offers, CreateSession, SelectDevices
// (RemoteDesktop), SelectSources, Start (the dialog, if any), OpenPipeWireRemote. Then the
// stream's PipeWire node, place and size are known, and input goes to the stream.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <optional>

namespace orvane::host {

class PortalShareSession : public QObject {
    Q_OBJECT
public:
    // What the portal offers, read before a session starts.
    struct Offer {
        bool screenCast = false;
        uint sourceTypes = 0;
        uint cursorModes = 0;
        uint screenCastVersion = 0;
        uint deviceTypes = 0; // RemoteDesktop's; 0 without it
        uint remoteDesktopVersion = 0;
    };
    struct Stream {
        quint32 node = 0;
        std::optional<QRect> rect; // in the compositor's (logical) coordinates, where given
    };
    // Devices of RemoteDesktop.SelectDevices.
    static constexpr uint kKeyboard = 1, kPointer = 2;
    // The steps before the dialog answer quickly; the dialog waits for the user.
    static constexpr std::chrono::milliseconds kStepLimit{10000};
    static constexpr std::chrono::milliseconds kDialogLimit{180000};

    explicit PortalShareSession(QDBusConnection bus, QObject *parent = nullptr);
    ~PortalShareSession() override; // closes the portal's session

    // `remoteInput`: ask for pointer and keyboard too, when the portal offers both.
    // Ends in ready() or failed().
    void start(bool remoteInput, const QString &restoreToken);
    // A RemoteDesktop session with the keyboard alone, no screen (tiles that press keys).
    // Ends in ready() or failed() as start() does.
    void startKeyboard();

    const Offer &offer() const { return m_offer; }
    const Stream &stream() const { return m_stream; }
    QString restoreToken() const { return m_restoreToken; }
    // The portal's PipeWire connection (valid after ready(), once).
    QDBusUnixFileDescriptor takePipeWireRemote() { return std::exchange(m_pipeWire, {}); }
    bool pointerGranted() const { return m_devices & kPointer; }
    bool keyboardGranted() const { return m_devices & kKeyboard; }

    // RemoteDesktop input, fire and forget. Points are in the stream's coordinates.
    void pointerMotion(QPointF at);
    void pointerButton(int evdevButton, bool pressed);
    // Steps as the portal counts them: positive scrolls down (vertical) or right.
    void axisDiscrete(bool horizontal, int steps);
    void keysym(quint32 keysym, bool pressed);

    // Reads the portal's offer alone (for the start-up note); `done` gets an empty error
    // when the portal answered.
    static void readOffer(QDBusConnection bus, QObject *context, std::function<void(Offer, QString error)> done);

Q_SIGNALS:
    void ready();
    // `code`: "SHARE_REFUSED" (the user or the desktop said no), "PORTAL_UNAVAILABLE" or
    // "CAPTURE_FAILED"; `detail` says what happened, for the log and the dialog.
    void failed(const QString &code, const QString &detail);
    // The desktop ended the session (its own "stop sharing").
    void closed();

private Q_SLOTS:
    void onClosed();

private:
    using Step = void (PortalShareSession::*)();
    void createSession();
    // Asks the portal to keep the user's choice, and hands back the last one's token.
    void askToKeepTheChoice(QVariantMap &options) const;
    void selectDevices();
    void selectSources();
    void startSession();
    void openPipeWireRemote();
    void request(const QString &interface, const QString &method, QVariantList arguments, QVariantMap options,
                 std::chrono::milliseconds limit, std::function<void(const QVariantMap &)> next);
    void fail(const QString &code, const QString &detail);
    void notify(const QDBusMessage &message);
    bool usesRemoteDesktop() const { return m_remoteInput; }

    QDBusConnection m_bus;
    Offer m_offer;
    bool m_remoteInput = false;
    bool m_keyboardOnly = false;
    QString m_requestedToken;
    QString m_session; // the session's object path
    Stream m_stream;
    uint m_devices = 0;
    QString m_restoreToken;
    QDBusUnixFileDescriptor m_pipeWire;
    bool m_done = false;
    bool m_inputFailed = false;
};

// The streams of a Start answer ("streams": a(ua{sv})); at most `limit` are read, and
// anything of another type gives none.
QList<PortalShareSession::Stream> readPortalStreams(const QVariant &streams, int limit = 16);

} // namespace orvane::host
