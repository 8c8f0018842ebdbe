#pragma once
// Contrast read off a view's pixels, as a person sees it: within an item's box, what
// is behind (the commonest colour) against what is drawn on it (the pixel that
// stands out most). Antialiased edges never stand out more than a stroke's core,
// so this is the contrast of the colour the text or icon is painted in.
#include "ui/common/contrast.h"

#include <QFont>
#include <QHash>
#include <functional>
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

// A text's painted lines (an icon glyph is a text too).
inline QRect textBox(const QQuickItem *text, const QImage &shot)
{
    const qreal w = text->property("contentWidth").toReal();
    const qreal h = text->property("contentHeight").toReal();
    return sceneBox(text, shot, QRectF((text->width() - w) / 2, (text->height() - h) / 2, w, h));
}

} // namespace orvane::test

namespace orvane::test {

// Every text (icon glyphs included) shown at full opacity under `root` that does not
// reach WCAG 2.1 AA on the grab: 4.5:1, or 3:1 for large text (24 px, or 18.66 px
// bold). Dimmed items (a disabled control's look) are left out, as the guidelines
// leave them out, and so are texts that show nothing here (scrolled away, covered),
// and the items `skip` names with their children.
inline QStringList unreadableTexts(QQuickItem *root, const QImage &shot,
                                   const std::function<bool(QQuickItem *)> &skip = {})
{
    QStringList found;
    std::function<void(QQuickItem *, qreal)> walk = [&](QQuickItem *item, qreal opacity) {
        if (!item->isVisible() || (skip && skip(item)))
            return;
        opacity *= item->opacity();
        if (opacity < 0.99)
            return;
        if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()
            && item->property("contentWidth").toReal() > 0) {
            const QFont font = item->property("font").value<QFont>();
            const qreal px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4 / 3;
            // An icon's glyph needs what large text needs.
            const bool icon = QByteArray(item->metaObject()->className()).startsWith("MaterialIcon");
            const bool large = icon || px >= 24 || (font.bold() && px >= 18.66);
            const PixelContrast c = pixelContrast(shot, textBox(item, shot));
            if (c.ratio > 1.1 && c.ratio < (large ? ui::kIconContrast : ui::kTextContrast))
                found << QStringLiteral("\"%1\" %2 on %3 (%4:1)")
                             .arg(item->property("text").toString().left(40), c.drawn.name(), c.behind.name())
                             .arg(c.ratio, 0, 'f', 2);
        }
        for (QQuickItem *child : item->childItems())
            walk(child, opacity);
    };
    walk(root, 1);
    return found;
}

} // namespace orvane::test
