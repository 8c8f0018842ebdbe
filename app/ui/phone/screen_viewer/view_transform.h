#pragma once
// The zoom and pan of the screen viewer's picture, and the mapping of a touch on
// the viewer back to a point of the picture. The picture is fitted, centred, into a
// layer the size of the viewer; the transform scales that layer and moves it.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace orvane::ui {

// `frame` scaled to fit inside `box` without cropping, centred in it.
QRectF fitInside(QSizeF frame, QSizeF box);

// x and y of `inPicture` as fractions of `picture`, each clamped to 0..1 (0.5 for
// a picture without size).
QPointF clickFraction(QPointF inPicture, QSizeF picture);
// The same for a point on the picture, edges included; none for one off it (the
// black around a picture that does not fill the viewer).
std::optional<QPointF> pictureFraction(QPointF inPicture, QSizeF picture);

struct ViewTransform {
    // What a pinch may reach; the zoom buttons have no limits, and a pinch that
    // starts outside these only moves toward them.
    static constexpr double kMinPinchScale = 1.0;
    static constexpr double kMaxPinchScale = 8.0;

    double scale = 1.0;
    QPointF offset; // where the layer's top-left corner is, in viewer coordinates

    QPointF toLayer(QPointF inViewer) const { return (inViewer - offset) / scale; }
    QRectF toViewer(const QRectF &inLayer) const
    {
        return QRectF(inLayer.topLeft() * scale + offset, inLayer.size() * scale);
    }

    // The transform times a uniform scale, so the layer's origin stays where it is.
    void multiplyScale(double factor) { scale *= factor; }
    // The zoom buttons: the same scale, about `focus` (the viewer's centre), which
    // keeps showing the same point of the picture; no limits.
    void scaleAbout(QPointF focus, double factor);
    // A pinch step: scales by `factor` about `focus` (viewer coordinates), keeping
    // the scale within [min(kMinPinchScale, from), max(kMaxPinchScale, from)].
    void zoomAbout(QPointF focus, double factor, double from);
    // Moves the picture by `delta` as far as `keepInView` lets it; returns what was
    // left over (the part of a drag the picture could not follow).
    QPointF panBy(QPointF delta, const QRectF &picture, QSizeF viewer);
    // The pan bounds: a picture wider (taller) than the viewer covers it across
    // (down) with no gap at either edge; a narrower (shorter) one is centred.
    void keepInView(const QRectF &picture, QSizeF viewer);

    bool operator==(const ViewTransform &) const = default;
};

} // namespace orvane::ui
