#pragma once
// Contrast read off a view's pixels, as a person sees it: within an item's box, what
// is behind (the commonest colour) against what is drawn on it (the pixel that
// stands out most). Antialiased edges never stand out more than a stroke's core,
// so this is the contrast of the colour the text or icon is painted in.
#include "ui/common/contrast.h"

#include <QHash>
#include <QImage>
#include <QQuickItem>

namespace orvane::test {

struct PixelContrast {
    QColor behind;
    QColor drawn;
    qreal ratio = 1;
};

inline PixelContrast pixelContrast(const QImage &shot, const QRect &box)
{
    const QRect area = box.intersected(shot.rect());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000];
    PixelContrast c;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            c.behind = QColor::fromRgb(it.key());
        }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const qreal ratio = ui::contrastRatio(QColor::fromRgb(it.key()), c.behind);
        if (ratio > c.ratio) {
            c.ratio = ratio;
            c.drawn = QColor::fromRgb(it.key());
        }
    }
    return c;
}

// The item's box on the grabbed window (device pixels as the grab has them).
inline QRect sceneBox(const QQuickItem *item, const QImage &shot, const QRectF &local)
{
    const qreal dpr = shot.devicePixelRatio();
    const QRectF scene = item->mapRectToScene(local);
    return QRectF(scene.topLeft() * dpr, scene.size() * dpr).toAlignedRect();
}

// A text's painted lines, a glyph's square in the middle of its item.
inline QRect textBox(const QQuickItem *text, const QImage &shot)
{
    const qreal w = text->property("contentWidth").toReal();
    const qreal h = text->property("contentHeight").toReal();
    return sceneBox(text, shot, QRectF((text->width() - w) / 2, (text->height() - h) / 2, w, h));
}

inline QRect glyphBox(const QQuickItem *icon, const QImage &shot)
{
    const qreal size = icon->property("size").toReal();
    return sceneBox(icon, shot, QRectF((icon->width() - size) / 2, (icon->height() - size) / 2, size, size));
}

} // namespace orvane::test
