#include "ui/phone/pairing/scanner_overlay_painter.h"

#include "ui/common/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane::ui {

namespace {
constexpr qreal kWindowRadius = 24;
constexpr qreal kBracketReach = 32; // where a bracket starts and ends, from the corner
constexpr qreal kBracketBend = 24;  // where it starts to curve round the corner
constexpr qreal kBracketWidth = 4;

// One bracket around `corner`; `dx`, `dy` point from the corner into the window.
QPainterPath bracket(QPointF corner, qreal dx, qreal dy)
{
    QPainterPath path(corner + QPointF(0, dy * kBracketReach));
    path.lineTo(corner + QPointF(0, dy * kBracketBend));
    path.quadTo(corner, corner + QPointF(dx * kBracketBend, 0));
    path.lineTo(corner + QPointF(dx * kBracketReach, 0));
    return path;
}
} // namespace

void paintScannerOverlay(QPainter &painter, const QSizeF &size, const QRectF &window)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath area;
    area.addRect(QRectF(QPointF(0, 0), size));
    QPainterPath hole;
    hole.addRoundedRect(window, kWindowRadius, kWindowRadius);
    painter.fillPath(area.subtracted(hole), QColor::fromRgba(0x99000000));

    QPen pen(QColor::fromRgba(brand::teal), kBracketWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(bracket(window.topLeft(), 1, 1));
    painter.drawPath(bracket(window.topRight(), -1, 1));
    painter.drawPath(bracket(window.bottomLeft(), 1, -1));
    painter.drawPath(bracket(window.bottomRight(), -1, -1));
    painter.restore();
}

ScannerOverlayPainter::ScannerOverlayPainter(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void ScannerOverlayPainter::setWindow(const QRectF &window)
{
    if (window == m_window)
        return;
    m_window = window;
    Q_EMIT windowChanged();
    update();
}

void ScannerOverlayPainter::paint(QPainter *painter) { paintScannerOverlay(*painter, size(), m_window); }

} // namespace orvane::ui
