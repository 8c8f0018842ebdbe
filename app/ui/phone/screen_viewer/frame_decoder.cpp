#include "ui/phone/screen_viewer/frame_decoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace orvane::ui {

namespace {
QImage decodeJpeg(const QByteArray &jpeg)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer, "jpeg"); // Qt's allocation limit bounds what a header can ask for
    return reader.read();
}
} // namespace

FrameDecoder::FrameDecoder(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<QImage>::finished, this, [this] {
        m_busy = false;
        const QImage image = m_watcher.future().result();
        if (m_runningGeneration == m_generation && !image.isNull())
            Q_EMIT decoded(image);
        startNext();
    });
}

void FrameDecoder::decode(QByteArray jpeg)
{
    m_waiting = std::move(jpeg);
    if (!m_busy)
        startNext();
}

void FrameDecoder::clear()
{
    ++m_generation;
    m_waiting.reset();
}

void FrameDecoder::startNext()
{
    if (!m_waiting)
        return;
    QByteArray jpeg = std::move(*m_waiting);
    m_waiting.reset();
    m_busy = true;
    m_runningGeneration = m_generation;
    m_watcher.setFuture(QtConcurrent::run([jpeg] { return decodeJpeg(jpeg); }));
}

} // namespace orvane::ui
