#include "ui/tiles/bevel_painter.h"

#include <QPainter>
#include <QPolygonF>

namespace orvane::ui {

void paintBevel(QPainter &painter, const QSizeF &size, qreal width, const QColor &topLeft, const QColor &bottomRight)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal b = qMin(width, qMin(w, h) / 2);
    if (b <= 0)
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    // Each side is a trapezoid whose ends run along the corner diagonals.
    painter.setBrush(topLeft);
    painter.drawPolygon(QPolygonF({{0, 0}, {w, 0}, {w - b, b}, {b, b}}));
    painter.drawPolygon(QPolygonF({{0, 0}, {b, b}, {b, h - b}, {0, h}}));
    painter.setBrush(bottomRight);
    painter.drawPolygon(QPolygonF({{0, h}, {b, h - b}, {w - b, h - b}, {w, h}}));
    painter.drawPolygon(QPolygonF({{w, 0}, {w, h}, {w - b, h - b}, {w - b, b}}));
    painter.restore();
}

BevelPainter::BevelPainter(QQuickItem *parent) : QQuickPaintedItem(parent) {}

template<typename T>
void BevelPainter::set(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
    update();
}

void BevelPainter::setTopLeft(const QColor &color) { set(m_topLeft, color); }
void BevelPainter::setBottomRight(const QColor &color) { set(m_bottomRight, color); }
void BevelPainter::setBevelWidth(qreal width) { set(m_width, width); }

void BevelPainter::paint(QPainter *painter) { paintBevel(*painter, size(), m_width, m_topLeft, m_bottomRight); }

} // namespace orvane::ui
