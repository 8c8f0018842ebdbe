#include "ui/phone/pairing/video_frame_luma.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

namespace orvane::ui {

namespace {

// Formats whose first plane is the 8-bit Y plane, one byte a pixel.
bool hasLumaPlane(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
    case QVideoFrameFormat::Format_Y8: return true;
    default: return false;
    }
}

} // namespace

QImage lumaOf(QVideoFrame frame)
{
    if (!frame.isValid())
        return {};
    const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
    // A Y plane is read as grey; a format QImage knows is taken as it is.
    const QImage::Format imageFormat = hasLumaPlane(format) ? QImage::Format_Grayscale8
                                                            : QVideoFrameFormat::imageFormatFromPixelFormat(format);
    if (imageFormat == QImage::Format_Invalid)
        return frame.toImage(); // anything else: Qt's own conversion
    if (!frame.map(QVideoFrame::ReadOnly))
        return {};
    const QImage image =
        QImage(frame.bits(0), frame.width(), frame.height(), frame.bytesPerLine(0), imageFormat).copy();
    frame.unmap();
    return image;
}

} // namespace orvane::ui
