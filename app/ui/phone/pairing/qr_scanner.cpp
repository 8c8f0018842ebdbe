#include "ui/phone/pairing/qr_scanner.h"

#include "logging.h"
#include "ui/phone/pairing/qr_frame_decoder.h"
#include "ui/phone/pairing/scanner_window.h"
#include "ui/phone/pairing/video_frame_luma.h"

#include <QCamera>
#include <QDebug>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtConcurrent/QtConcurrentRun>

namespace orvane::ui {

QrScanner::QrScanner(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<QString>::finished, this, [this] {
        const QString text = m_watcher.result();
        Q_EMIT frameDecoded();
        if (!text.isEmpty())
            Q_EMIT detected(text);
    });
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        m_problem = QStringLiteral("No camera found");
        return;
    }
    m_session = std::make_unique<QMediaCaptureSession>();
    m_camera = new QCamera(device, this);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString &text) {
        if (error != QCamera::NoError)
            setProblem(text.isEmpty() ? QStringLiteral("The camera could not be started") : text);
    });
    m_session->setCamera(m_camera);
    m_camera->start();
}

QrScanner::~QrScanner()
{
    // A decode under way keeps its own copy of the frame; its answer goes nowhere.
    if (m_camera) {
        m_camera->stop();
        m_session->setCamera(nullptr);
        delete m_camera;
        m_camera = nullptr;
    }
}

void QrScanner::setVideoSink(QVideoSink *sink)
{
    if (m_sink == sink)
        return;
    if (m_sink)
        disconnect(m_sink, nullptr, this, nullptr);
    m_sink = sink;
    if (m_sink)
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &QrScanner::takeFrame);
    if (m_session)
        m_session->setVideoSink(m_sink);
    Q_EMIT videoSinkChanged();
}

void QrScanner::setViewSize(const QSizeF &size)
{
    if (m_viewSize == size)
        return;
    m_viewSize = size;
    Q_EMIT viewSizeChanged();
}

QRectF QrScanner::window() const { return scannerWindow(m_viewSize); }

void QrScanner::setProblem(const QString &problem)
{
    if (m_problem == problem)
        return;
    qCWarning(lcUi).noquote() << QStringLiteral("QR scanner: ") + problem;
    m_problem = problem;
    Q_EMIT problemChanged();
}

void QrScanner::takeFrame(const QVideoFrame &frame)
{
    if (busy() || !frame.isValid())
        return;
    const QRect area = windowInFrame(window(), m_viewSize, frame.size());
    if (area.isEmpty())
        return;
    ++m_framesTaken;
    m_watcher.setFuture(QtConcurrent::run([frame, area] { return decodeQrText(lumaOf(frame), area); }));
}

} // namespace orvane::ui
