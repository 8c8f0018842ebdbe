#pragma once
// Turns a tile's Base64 image text, as the desktop sent it, into a picture for its
// face. The text is untrusted: whatever it holds gives a bounded image or none.
#include "store/tile_picture.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace orvane::ui {

struct TileImageLimits {
    // A tile picture is a few hundred kilobytes; a longer text is refused unread
    // (the phone's store does not keep one either).
    static constexpr qsizetype kMaxBase64Bytes = TilePictureLimits::kMaxSentBase64Bytes;
    // Declared dimensions beyond these are refused before any pixel is decoded:
    // a 16-megapixel photo still passes (64 MB while decoding, once).
    static constexpr int kMaxSide = 8192;
    static constexpr qint64 kMaxPixels = 16 * 1024 * 1024;
    // A tile face is at most a few hundred pixels across: larger pictures are kept
    // scaled to fit this square, so a cached image costs at most 1 MB.
    static constexpr int kShownSide = 512;
};

// The picture, or a null image for text that is not Base64, data that is not an
// image of a supported format (PNG, JPEG, GIF, BMP, WebP), or an image too large.
QImage decodeTileImage(const QByteArray &base64);

} // namespace orvane::ui
