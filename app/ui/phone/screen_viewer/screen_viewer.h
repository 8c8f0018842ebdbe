#pragma once
// The state and rules of the phone's screen viewer: which face it shows (connecting,
// failed, waiting for a frame, the picture), the stream it reads, the frame rate,
// the zoom and pan of the picture, and what a tap, a long press, a wheel or a
// two-finger drag sends to the desktop. QML draws it and passes the gestures on.
#include "services/mjpeg/mjpeg_stream.h"
#include "ui/phone/screen_viewer/scroll_steps.h"
#include "ui/phone/screen_viewer/frame_decoder.h"
#include "ui/phone/screen_viewer/view_transform.h"
#include "ui/phone/screen_viewer/window_orientation.h"
#include "ui/common/desktop_words.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <QWindow>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

namespace orvane {
class AppStore;
}

namespace orvane::ui {

class StoreBridge;

class ScreenViewer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_MOC_INCLUDE("ui/bridge/store_bridge.h")

    Q_PROPERTY(orvane::ui::StoreBridge *bridge READ bridge WRITE setBridge NOTIFY bridgeChanged)
    // The window whose orientation the viewer locks while it is shown.
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    // The size of the area the picture is fitted into.
    Q_PROPERTY(QSizeF viewportSize READ viewportSize WRITE setViewportSize NOTIFY pictureChanged)

    Q_PROPERTY(bool connecting READ connecting NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // The failed face's note about the port, for an error that names the old one.
    Q_PROPERTY(bool showsPortNote READ showsPortNote NOTIFY stateChanged)
    Q_PROPERTY(QString portNote READ portNote NOTIFY bridgeChanged)
    // The connecting face's note on what a Wayland desktop asks before it shares.
    Q_PROPERTY(QString desktopAskNote READ desktopAskNote CONSTANT)
    // The face shown; the status pill is red while failed, green while connecting, live otherwise.
    Q_PROPERTY(Face face READ face NOTIFY stateChanged)
    Q_PROPERTY(int frameRate READ frameRate NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(bool controlOn READ controlOn NOTIFY stateChanged)
    Q_PROPERTY(QString controlText READ controlText NOTIFY stateChanged)
    Q_PROPERTY(bool landscape READ landscape NOTIFY stateChanged)
    Q_PROPERTY(bool showsHint READ showsHint NOTIFY stateChanged)
    Q_PROPERTY(QString hintText READ hintText CONSTANT)

    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY pictureChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY pictureChanged)
    // The picture as drawn, in viewer coordinates (zoomed and panned).
    Q_PROPERTY(QRectF pictureRect READ pictureRect NOTIFY pictureChanged)

    // The texts that name the desktop: "Connecting to Vm’s screen…", "Make sure
    // screen sharing is enabled on your computer.", "Type on Vm".
    Q_PROPERTY(QString connectingText READ connectingText NOTIFY bridgeChanged)
    Q_PROPERTY(QString enableHint READ enableHint NOTIFY bridgeChanged)
    Q_PROPERTY(QString keyboardTitle READ keyboardTitle NOTIFY bridgeChanged)

    Q_PROPERTY(bool rippleShown READ rippleShown NOTIFY rippleChanged)
    Q_PROPERTY(QPointF rippleAt READ rippleAt NOTIFY rippleChanged)
    Q_PROPERTY(int rippleDuration READ rippleDuration CONSTANT)

public:
    // Waiting: the stream is open and no frame has come yet.
    enum class Face { Connecting, Failed, Waiting, Picture };
    Q_ENUM(Face)

    static constexpr std::chrono::milliseconds kReconnectWait{800};
    static constexpr std::chrono::milliseconds kRippleDuration{400};
    static constexpr double kZoomIn = 1.5;
    static constexpr double kZoomOut = 0.666;
    // A two-finger gesture zooms once its fingers' spread changed by this much;
    // before that it drags (pans, then scrolls the desktop).
    static constexpr double kPinchDecides = 0.08;
    static constexpr double kDragDecides = 12.0; // logical pixels the fingers' centre travels

    explicit ScreenViewer(QObject *parent = nullptr);
    ~ScreenViewer() override;

    // The stream host: the desktop's own address when the store knows one, else the
    // desktop the phone is linked to, else the one heard by discovery; empty without.
    static QString streamHost(const AppStore &store);

    StoreBridge *bridge() const;
    void setBridge(StoreBridge *bridge);
    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    QSizeF viewportSize() const { return m_viewport; }
    void setViewportSize(QSizeF size);

    bool connecting() const { return m_connecting; }
    bool failed() const { return m_failed; }
    QString errorText() const { return m_errorText; }
    bool showsPortNote() const { return m_failed && m_errorText.contains(QStringLiteral("63380")); }
    QString portNote() const;
    QString desktopAskNote() const;
    QString connectingText() const;
    QString enableHint() const;
    QString keyboardTitle() const;
    Face face() const;
    int frameRate() const { return m_frameRate; }
    QString statusText() const;
    bool controlOn() const { return m_controlOn; }
    QString controlText() const;
    bool landscape() const { return m_landscape; }
    bool showsHint() const { return m_controlOn && m_frameRate >= 1 && m_frameRate <= 3; }
    QString hintText() const;
    bool hasFrame() const { return !m_image.isNull(); }
    double zoom() const { return m_transform.scale; }
    QRectF pictureRect() const { return m_transform.toViewer(fittedPicture()); }
    const QImage &image() const { return m_image; }
    bool rippleShown() const { return m_rippleShown; }
    QPointF rippleAt() const { return m_rippleAt; }
    int rippleDuration() const { return int(kRippleDuration.count()); }

    // ---- the HUD and the failed face ----
    // "Back": closes the stream's connection, tells the desktop to stop and clears the
    // ready flag; QML then closes.
    Q_INVOKABLE void back();
    Q_INVOKABLE void reconnect();
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void toggleLandscape();
    Q_INVOKABLE void toggleControl();
    // The keyboard dialog's text; an empty one sends nothing.
    Q_INVOKABLE void sendText(const QString &text);

    // ---- gestures on the picture, in viewer coordinates ----
    Q_INVOKABLE void tap(QPointF at);
    // `at`: where the press started.
    Q_INVOKABLE void longPress(QPointF at);
    Q_INVOKABLE void wheel(QPointF angleDelta);
    Q_INVOKABLE void pinchStarted();
    // The pinch's scale since it started and its fingers' centre now.
    Q_INVOKABLE void pinchMoved(double activeScale, QPointF centroid);
    Q_INVOKABLE void pinchEnded();
    // One finger (or the mouse) drags a zoomed picture.
    Q_INVOKABLE void panStarted();
    Q_INVOKABLE void panMoved(QPointF translation);

    // ---- QQmlParserStatus: the view's start ----
    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void bridgeChanged();
    void windowChanged();
    void stateChanged();
    void pictureChanged();
    void rippleChanged();
    // A click was sent: the ripple's animation starts again from the beginning.
    void rippleStarted();

private:
    enum class Gesture { none, deciding, zooming, dragging };

    void _onStoreChange();
    void _startStream();
    // The window's pixels as its orientation lock turns it: the picture size asked of the desktop.
    QSize screenPixels() const;
    void _sendClick(QPointF at, int button);
    void _tick();
    void onFrame(const QByteArray &jpeg);
    void showFrame(const QImage &image);
    void onEnded(const QString &text);
    void dropStream();
    void fail(const QString &text);
    void sendScroll(QPoint steps);
    QRectF fittedPicture() const;
    DesktopWords words() const;
    void keepPictureInView();
    void end();

    QPointer<StoreBridge> m_bridge;
    QPointer<AppStore> m_store;
    QPointer<QWindow> m_window;
    bool m_shown = false;
    bool m_connecting = true;
    bool m_failed = false;
    QString m_errorText;
    MjpegStream *m_stream = nullptr; // exists while a request or stream is open
    QImage m_image;
    FrameDecoder m_decoder;
    int m_framesThisSecond = 0;
    int m_frameRate = 0;
    QTimer m_tickTimer;
    QTimer m_reconnectTimer;
    QTimer m_rippleTimer;
    bool m_controlOn = true;
    bool m_landscape = false;
    bool m_rippleShown = false;
    QPointF m_rippleAt;
    QSizeF m_viewport;
    ViewTransform m_transform;
    WindowOrientation m_orientation;
    ScrollSteps m_scroll;
    Gesture m_gesture = Gesture::none;
    double m_pinchFrom = 1.0;      // the zoom when the pinch started
    double m_pinchLastScale = 1.0; // the pinch's scale at its last move
    std::optional<QPointF> m_pinchLastCentre;
    QPointF m_pinchStartCentre;
    QPointF m_panLast;
};

} // namespace orvane::ui
