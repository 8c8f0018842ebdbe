#include "ui/phone/pairing/scanner_window.h"

#include <algorithm>

namespace orvane::ui {

QRectF scannerWindow(const QSizeF &screen)
{
    const qreal side = screen.width() * 0.7;
    return {(screen.width() - side) / 2, (screen.height() - side) / 2 - 40, side, side};
}

QRect windowInFrame(const QRectF &window, const QSizeF &screen, const QSize &frame)
{
    if (screen.isEmpty() || frame.isEmpty())
        return {};
    const qreal scale = std::max(screen.width() / frame.width(), screen.height() / frame.height());
    const qreal offsetX = (screen.width() - frame.width() * scale) / 2;
    const qreal offsetY = (screen.height() - frame.height() * scale) / 2;
    const QRectF inFrame((window.x() - offsetX) / scale, (window.y() - offsetY) / scale, window.width() / scale,
                         window.height() / scale);
    return inFrame.toAlignedRect().intersected(QRect(QPoint(0, 0), frame));
}

} // namespace orvane::ui
