// Zoom, pan and click mapping of the screen viewer's picture.
#include "ui/phone/screen_viewer/view_transform.h"

#include <algorithm>

namespace orvane::ui {

QRectF fitInside(QSizeF frame, QSizeF box)
{
    if (frame.isEmpty() || box.isEmpty())
        return QRectF(QPointF(), box);
    const QSizeF fitted = frame.scaled(box, Qt::KeepAspectRatio);
    return QRectF(QPointF((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2), fitted);
}

QPointF clickFraction(QPointF inPicture, QSizeF picture)
{
    auto fraction = [](double at, double length) { return length > 0 ? std::clamp(at / length, 0.0, 1.0) : 0.5; };
    return {fraction(inPicture.x(), picture.width()), fraction(inPicture.y(), picture.height())};
}

std::optional<QPointF> pictureFraction(QPointF inPicture, QSizeF picture)
{
    if (picture.isEmpty() || !QRectF(QPointF(), picture).contains(inPicture))
        return std::nullopt;
    return clickFraction(inPicture, picture);
}

void ViewTransform::scaleAbout(QPointF focus, double factor)
{
    const QPointF fixed = toLayer(focus);
    scale *= factor;
    offset = focus - fixed * scale;
}

void ViewTransform::zoomAbout(QPointF focus, double factor, double from)
{
    if (!(factor > 0))
        return;
    const double low = std::min(kMinPinchScale, from);
    const double high = std::max(kMaxPinchScale, from);
    const double next = std::clamp(scale * factor, low, high);
    const QPointF fixed = toLayer(focus);
    scale = next;
    offset = focus - fixed * scale;
}

namespace {
// The offsets along one axis that keep a picture of `length` starting at `start`
// (both already scaled) within the rule; returns the nearest allowed offset.
double allowedOffset(double offset, double start, double length, double viewer)
{
    const double left = offset + start;
    if (length <= viewer)
        return offset + (viewer - length) / 2 - left;
    // left <= 0 and left + length >= viewer
    return offset + std::clamp(left, viewer - length, 0.0) - left;
}
} // namespace

void ViewTransform::keepInView(const QRectF &picture, QSizeF viewer)
{
    const QRectF scaled(picture.topLeft() * scale, picture.size() * scale);
    offset = QPointF(allowedOffset(offset.x(), scaled.x(), scaled.width(), viewer.width()),
                     allowedOffset(offset.y(), scaled.y(), scaled.height(), viewer.height()));
}

QPointF ViewTransform::panBy(QPointF delta, const QRectF &picture, QSizeF viewer)
{
    const QPointF wanted = offset + delta;
    offset = wanted;
    keepInView(picture, viewer);
    return wanted - offset;
}

} // namespace orvane::ui
