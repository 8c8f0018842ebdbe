#include "ui/tiles/tile_image_decoder.h"

#include <QBuffer>
#include <QImageReader>

namespace orvane::ui {

namespace {
// The formats pictures come in; the others a Qt build may read (SVG's XML, ICO,
// the PPM family) stay out of reach of what the link delivers.
bool isPictureFormat(const QByteArray &format)
{
    static const QByteArrayList formats = {"png", "jpeg", "jpg", "gif", "bmp", "webp"};
    return formats.contains(format.toLower());
}

bool isAcceptableSize(QSize size)
{
    return size.isValid() && size.width() <= TileImageLimits::kMaxSide && size.height() <= TileImageLimits::kMaxSide
        && qint64(size.width()) * size.height() <= TileImageLimits::kMaxPixels;
}
} // namespace

QImage decodeTileImage(const QByteArray &base64)
{
    if (base64.isEmpty() || base64.size() > TileImageLimits::kMaxBase64Bytes)
        return {};
    auto bytes = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return {};

    QBuffer buffer(&bytes.decoded);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!isPictureFormat(reader.format()))
        return {};
    // The header's dimensions, read before any pixel memory is taken.
    const QSize declared = reader.size();
    if (!isAcceptableSize(declared))
        return {};
    const QSize shown(TileImageLimits::kShownSide, TileImageLimits::kShownSide);
    if (declared.width() > shown.width() || declared.height() > shown.height())
        reader.setScaledSize(declared.scaled(shown, Qt::KeepAspectRatio));

    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace orvane::ui
