#include "ui/desktop/shell/dashed_border_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane::ui {

namespace {
constexpr qreal kRadius = 8;
constexpr qreal kDash = 4;
constexpr qreal kGap = 4;
constexpr qreal kLineWidth = 1.5;
} // namespace

void paintDashedBorder(QPainter &painter, const QSizeF &size, const QColor &color)
{
    QPen pen(color, kLineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({kDash / kLineWidth, kGap / kLineWidth}); // in units of the line width
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Half the line lies outside the outline; inset so the item does not cut it off.
    const qreal inset = kLineWidth / 2;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset), kRadius, kRadius);
    painter.drawPath(outline);
    painter.restore();
}

DashedBorderPainter::DashedBorderPainter(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void DashedBorderPainter::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void DashedBorderPainter::paint(QPainter *painter) { paintDashedBorder(*painter, size(), m_color); }

} // namespace orvane::ui
