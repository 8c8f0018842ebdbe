/*
 * Fills a square with random RGB pixels, encodes it and returns the Base64 text. A small probe
 * gives the encoded cost of a pixel, which sets the first side; the side then grows in steps.
 */
#include "noise_pictures.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <cmath>

namespace orvane::bench {

namespace {
QByteArray encodedNoise(unsigned seed, const char *format, int side)
{
    QImage image(side, side, QImage::Format_RGB888);
    QRandomGenerator random(seed);
    for (int y = 0; y < side; ++y) {
        // QImage pads rows to four bytes, so each row's start comes from scanLine.
        uchar *line = image.scanLine(y);
        for (int x = 0; x < side * 3; ++x)
            line[x] = uchar(random.bounded(256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}
} // namespace

std::string noisePictureBase64(unsigned seed, const char *format, int base64Bytes)
{
    // Base64 is 4/3 of the bytes; a small probe tells what a pixel of noise costs.
    constexpr int kProbeSide = 128;
    const double bytesPerPixel = double(encodedNoise(seed, format, kProbeSide).size()) / (kProbeSide * kProbeSide);
    // With 120000 asked for and 3 bytes per pixel: 90000 / 3 = 30000 pixels, side 173.
    int side = int(std::sqrt(base64Bytes * 3.0 / 4.0 / bytesPerPixel));
    QByteArray bytes = encodedNoise(seed, format, side);
    // Rounding down can fall short; growth stops once side reaches 2048.
    while (bytes.size() * 4 / 3 < base64Bytes && side < 2048)
        bytes = encodedNoise(seed, format, side += 4);
    return bytes.toBase64().toStdString();
}

} // namespace orvane::bench
