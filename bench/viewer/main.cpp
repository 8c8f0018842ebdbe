// Screen viewer benchmark: what one frame of the desktop's stream costs the phone.
// Desktop-like pictures (windows, text, a gradient wallpaper) at three screen sizes
// are encoded as the desktop sends them (JPEG, quality 60), cut out of a multipart
// body by the stream parser in 16 KiB chunks as the socket hands them over, and
// decoded as the viewer's FrameDecoder does (on a worker, one frame at a time).
// Prints, per size, the frame's bytes, parse and decode time per frame (median and
// slowest; and at half size for comparison) and the share of one core that decoding
// 15 frames a second takes. Nothing passes or fails.
#include "services/mjpeg_parser.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace orvane;

namespace {

constexpr int kFrames = 40;
constexpr qsizetype kChunk = 16 * 1024;
constexpr double kBudgetMs = 1000.0 / 15;

// A desktop: wallpaper, a few windows with title bars and lines of text; each frame
// moves one window a little, as a person working would.
QImage desktopPicture(QSize size, int frame)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient wallpaper(0, 0, size.width(), size.height());
    wallpaper.setColorAt(0, QColor(30, 60, 110));
    wallpaper.setColorAt(1, QColor(120, 40, 90));
    p.fillRect(image.rect(), wallpaper);
    QRandomGenerator random(7);
    QFont font = p.font();
    font.setPixelSize(std::max(10, size.height() / 70));
    p.setFont(font);
    for (int w = 0; w < 5; ++w) {
        const int width = size.width() * (3 + w % 3) / 10;
        const int height = size.height() * (3 + (w + 1) % 3) / 10;
        int x = int(random.bounded(size.width() - width));
        const int y = int(random.bounded(size.height() - height));
        if (w == 0)
            x = (x + frame * 9) % (size.width() - width);
        const QRect window(x, y, width, height);
        p.fillRect(window, QColor(245, 245, 245));
        p.fillRect(QRect(window.topLeft(), QSize(width, font.pixelSize() * 2)), QColor(60, 60, 66));
        p.setPen(QColor(30, 30, 30));
        for (int line = 3; line * font.pixelSize() * 1.4 < height; ++line)
            p.drawText(window.x() + 10, int(window.y() + line * font.pixelSize() * 1.4),
                       QStringLiteral("%1  const frame = parser.feed(chunk); // line %2").arg(w).arg(line));
    }
    return image;
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(60);
    writer.write(image);
    return bytes;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    std::printf("per frame; %d frames; the stream cut in %lld-byte chunks; decode: one worker\n", kFrames,
                static_cast<long long>(kChunk));
    std::printf("%-10s %9s %12s %12s %12s %12s %14s\n", "screen", "KB/frame", "parse ms", "decode ms", "decode max",
                "decode 1/2", "core at 15fps");
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080), QSize(3840, 2160)}) {
        QByteArray body;
        std::vector<QByteArray> frames;
        for (int i = 0; i < kFrames; ++i) {
            frames.push_back(jpeg(desktopPicture(size, i)));
            body += "--frame\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(frames.back().size())
                    + "\r\n\r\n" + frames.back() + "\r\n";
        }

        MjpegParser parser;
        QElapsedTimer clock;
        clock.start();
        int cut = 0;
        for (qsizetype at = 0; at < body.size(); at += kChunk)
            cut += int(parser.feed(QByteArrayView(body).sliced(at, std::min(kChunk, body.size() - at))).frames.size());
        const double parseMs = double(clock.nsecsElapsed()) / 1e6 / std::max(1, cut);

        std::vector<double> decode, halfDecode;
        for (const QByteArray &frame : frames) {
            for (const bool half : {false, true}) {
                QBuffer buffer;
                buffer.setData(frame);
                QImageReader reader(&buffer, "jpeg");
                if (half)
                    reader.setScaledSize(size / 2);
                clock.restart();
                const QImage image = reader.read();
                (half ? halfDecode : decode).push_back(double(clock.nsecsElapsed()) / 1e6);
                if (image.isNull())
                    std::printf("decode failed\n");
            }
        }
        qsizetype bytes = 0;
        for (const QByteArray &f : frames)
            bytes += f.size();
        const double decodeMs = median(decode);
        std::printf("%4dx%-5d %9.0f %12.3f %12.2f %12.2f %12.2f %13.0f%%\n", size.width(), size.height(),
                    double(bytes) / frames.size() / 1024, parseMs, decodeMs,
                    *std::max_element(decode.begin(), decode.end()), median(halfDecode), 100 * decodeMs / kBudgetMs);
    }
    return 0;
}
