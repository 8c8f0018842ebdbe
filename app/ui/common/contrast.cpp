#include "ui/common/contrast.h"

#include <cmath>

namespace orvane::ui {

namespace {

qreal linear(qreal channel) { return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4); }

QColor mixed(const QColor &from, const QColor &to, qreal t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

} // namespace

qreal relativeLuminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal la = relativeLuminance(a);
    const qreal lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor &top, const QColor &under)
{
    const QColor t = top.toRgb();
    const qreal a = t.alphaF();
    const QColor u = under.toRgb();
    return QColor::fromRgbF(float(t.redF() * a + u.redF() * (1 - a)), float(t.greenF() * a + u.greenF() * (1 - a)),
                            float(t.blueF() * a + u.blueF() * (1 - a)));
}

QColor readableOn(const QColor &colour, const QColor &backdrop, qreal ratio)
{
    // A little over the line, so that 8-bit rounding on screen keeps it there.
    ratio += 0.15;
    const QColor shown = over(colour, backdrop);
    if (contrastRatio(shown, backdrop) >= ratio)
        return colour;
    // Keep the hue as long as possible: the first step towards white or black that
    // reads, whichever comes first.
    for (int step = 1; step <= 20; ++step) {
        const qreal t = step / 20.0;
        for (const QColor &end : {QColor(Qt::white), QColor(Qt::black)}) {
            const QColor candidate = mixed(shown, end, t);
            if (contrastRatio(candidate, backdrop) >= ratio)
                return candidate;
        }
    }
    return contrastRatio(Qt::white, backdrop) >= contrastRatio(Qt::black, backdrop) ? QColor(Qt::white)
                                                                                    : QColor(Qt::black);
}

} // namespace orvane::ui
