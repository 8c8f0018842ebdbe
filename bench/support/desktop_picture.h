#pragma once
// A desktop-like picture for the benchmarks that encode or decode screens: a
// gradient wallpaper and a dozen windows with title bars and lines of code, so a
// JPEG of it costs what a real screen's does. `frame` moves the first window along,
// as a person working would, so consecutive frames differ.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QSize>
#include <algorithm>

namespace orvane::bench {

inline QImage desktopPicture(QSize size, int frame = 0)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient wallpaper(0, 0, size.width(), size.height());
    wallpaper.setColorAt(0, QColor(0x1d, 0x3b, 0x5a));
    wallpaper.setColorAt(1, QColor(0x6a, 0x2c, 0x70));
    p.fillRect(image.rect(), wallpaper);
    QRandomGenerator random(7);
    for (int i = 0; i < 12; ++i) {
        QRect window(int(random.bounded(std::max(1, size.width() - 500))),
                     int(random.bounded(std::max(1, size.height() - 400))), 300 + int(random.bounded(400)),
                     200 + int(random.bounded(300)));
        if (i == 0)
            window.moveLeft((window.x() + frame * 9) % std::max(1, size.width() - window.width()));
        p.fillRect(window, QColor(0xf4, 0xf4, 0xf4));
        p.fillRect(QRect(window.topLeft(), QSize(window.width(), 28)), QColor(0x30, 0x30, 0x36));
        p.setPen(Qt::black);
        for (int line = 0; line < window.height() / 18 - 2; ++line)
            p.drawText(window.x() + 10, window.y() + 48 + line * 18,
                       QStringLiteral("int frame_%1 = grab(display, quality); // %2").arg(line).arg(random.generate()));
    }
    return image;
}

} // namespace orvane::bench
