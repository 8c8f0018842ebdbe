// Screen viewer benchmark: what one frame of the desktop's stream costs the phone.
// Desktop-like pictures (windows, text, a gradient wallpaper) at three screen sizes
// are encoded as the desktop sends them (JPEG, quality 60), cut out of a multipart
// body by the stream parser in 16 KiB chunks as the socket hands them over, and
// decoded as the viewer's FrameDecoder does (on a worker, one frame at a time).
// Prints, per size, the frame's bytes, parse and decode time per frame (median and
// slowest; and at half size for comparison) and the share of one core that decoding
// 15 frames a second takes. Nothing passes or fails.
#include "services/mjpeg/mjpeg_parser.h"
#include "support/desktop_picture.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace orvane;
using orvane::bench::desktopPicture;

namespace {

constexpr int kFrames = 40;
constexpr qsizetype kChunk = 16 * 1024;
constexpr double kBudgetMs = 1000.0 / 15;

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
