#include "ui/tiles/pattern_painter.h"

#include "ui/tiles/tile_face.h"

#include <QPainter>

namespace orvane::ui {

namespace {
constexpr qreal kLineWidth = 2;

void dots(QPainter &p, qreal w, qreal h)
{
    for (qreal y = 4; y < h; y += 12)
        for (qreal x = 4; x < w; x += 12)
            p.drawEllipse(QPointF(x, y), 2, 2);
}

void diagonals(QPainter &p, qreal w, qreal h)
{
    for (qreal x = -h; x < w; x += 12)
        p.drawLine(QPointF(x, 0), QPointF(x + h, h));
}

void grid(QPainter &p, qreal w, qreal h)
{
    for (qreal x = 0; x < w; x += 16)
        p.drawLine(QPointF(x, 0), QPointF(x, h));
    for (qreal y = 0; y < h; y += 16)
        p.drawLine(QPointF(0, y), QPointF(w, y));
}

void crosses(QPainter &p, qreal w, qreal h)
{
    for (qreal cy = 8; cy < h; cy += 16) {
        for (qreal cx = 8; cx < w; cx += 16) {
            p.drawLine(QPointF(cx - 3, cy - 3), QPointF(cx + 3, cy + 3));
            p.drawLine(QPointF(cx + 3, cy - 3), QPointF(cx - 3, cy + 3));
        }
    }
}

void horizontals(QPainter &p, qreal w, qreal h)
{
    for (qreal y = 0; y < h; y += 12)
        p.drawLine(QPointF(0, y), QPointF(w, y));
}

void verticals(QPainter &p, qreal w, qreal h)
{
    for (qreal x = 0; x < w; x += 12)
        p.drawLine(QPointF(x, 0), QPointF(x, h));
}
} // namespace

void paintPattern(QPainter &painter, const QSizeF &size, int kind, const QColor &color)
{
    const qreal w = size.width();
    const qreal h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const int k = patternKindFor(kind);
    if (k == 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
    } else {
        painter.setPen(QPen(color, kLineWidth));
        painter.setBrush(Qt::NoBrush);
    }
    switch (k) {
    case 0: dots(painter, w, h); break;
    case 1: diagonals(painter, w, h); break;
    case 2: grid(painter, w, h); break;
    case 3: crosses(painter, w, h); break;
    case 4: horizontals(painter, w, h); break;
    default: verticals(painter, w, h); break;
    }
    painter.restore();
}

PatternPainter::PatternPainter(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void PatternPainter::setKind(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT kindChanged();
    update();
}

void PatternPainter::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void PatternPainter::paint(QPainter *painter) { paintPattern(*painter, size(), m_kind, m_color); }

} // namespace orvane::ui
