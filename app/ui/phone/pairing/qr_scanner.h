#pragma once
// The QR scanner behind the phone's scanner face: the camera through a capture
// session into the view's video sink, and each frame that arrives while no other
// is being decoded read for QR codes off the UI thread, inside the window only.
// Frames that arrive meanwhile are dropped, so a fast camera never piles them up.
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;

namespace orvane::ui {

class QrScanner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The sink the camera's frames go to (a VideoOutput's), and where they are read.
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    // The size the picture fills, cropped (the screen).
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY viewSizeChanged)
    // The square detection is limited to, in view coordinates.
    Q_PROPERTY(QRectF window READ window NOTIFY viewSizeChanged)
    Q_PROPERTY(bool cameraFound READ cameraFound CONSTANT)
    // "No camera found", the camera's own error, or "" while it works.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    // The camera runs: false shows the problem and the other ways in instead of the viewfinder.
    Q_PROPERTY(bool working READ working NOTIFY problemChanged)

public:
    explicit QrScanner(QObject *parent = nullptr);
    ~QrScanner() override;

    QVideoSink *videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink *sink);
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF &size);
    QRectF window() const;
    bool cameraFound() const { return m_camera != nullptr; }
    QString problem() const { return m_problem; }
    bool working() const { return m_problem.isEmpty(); }
    // A frame is being decoded; new ones are dropped until it is done.
    bool busy() const { return m_watcher.isRunning(); }
    // How many frames were handed to the decoder so far (the others were dropped).
    int framesTaken() const { return m_framesTaken; }

Q_SIGNALS:
    void videoSinkChanged();
    void viewSizeChanged();
    void problemChanged();
    // The text of the first QR code with one in a frame's window.
    void detected(const QString &text);
    // A frame was decoded (with or without a code); for whoever waits on the pipeline.
    void frameDecoded();

private:
    void takeFrame(const QVideoFrame &frame);
    void setProblem(const QString &problem);

    QPointer<QVideoSink> m_sink;
    QSizeF m_viewSize;
    QString m_problem;
    std::unique_ptr<QMediaCaptureSession> m_session;
    QCamera *m_camera = nullptr;
    QFutureWatcher<QString> m_watcher;
    int m_framesTaken = 0;
};

} // namespace orvane::ui
