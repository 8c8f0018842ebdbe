#include "store/tile_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace orvane {

namespace {

TilePicture failed(const QString &error) { return {{}, error}; }

bool isGif(const QString &path) { return path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive); }

// The centre square of a picture `size` stored upright or turned (EXIF): the same
// pixels either way.
QRect centreSquare(QSize size)
{
    const int side = qMin(size.width(), size.height());
    return {(size.width() - side) / 2, (size.height() - side) / 2, side, side};
}

TilePicture scaledJpeg(const QByteArray &bytes)
{
    constexpr int side = TilePictureLimits::kSide;
    QBuffer input;
    input.setData(bytes);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    reader.setAutoTransform(true); // EXIF orientation: a phone photo comes out upright
    const QSize stored = reader.size();
    if (stored.isValid()) {
        if (qint64(stored.width()) * stored.height() > TilePictureLimits::kMaxPixels)
            return failed(kPhotoTooLarge);
        // Cropped to fill, not squashed; a large photo is decoded straight to the
        // tile's size (JPEG scales while decoding), never whole.
        const QRect square = centreSquare(stored);
        reader.setClipRect(square);
        if (square.width() > side)
            reader.setScaledSize({side, side});
    }
    QImage image = reader.read();
    if (image.isNull())
        return failed(reader.errorString());
    if (image.width() != image.height())
        image = image.copy(centreSquare(image.size())); // a reader that could not clip
    // Made larger, pixel art stays crisp; made smaller, a photo stays smooth.
    if (image.width() != side)
        image = image.scaled(side, side, Qt::IgnoreAspectRatio,
                             image.width() < side ? Qt::FastTransformation : Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer output(&jpeg);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "jpeg");
    writer.setQuality(TilePictureLimits::kJpegQuality);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return failed(writer.errorString());
    return {jpeg, {}};
}

} // namespace

TilePicture prepareTilePicture(const QString &path, const QByteArray &bytes)
{
    if (isGif(path))
        return bytes.size() > TilePictureLimits::kMaxBytes ? failed(kPictureTooLarge) : TilePicture{bytes, {}};
    if (bytes.size() > TilePictureLimits::kMaxSourceBytes)
        return failed(kPhotoTooLarge);
    TilePicture picture = scaledJpeg(bytes);
    if (picture.ok() && picture.bytes.size() > TilePictureLimits::kMaxBytes)
        return failed(kPictureTooLarge);
    return picture;
}

TilePicture readTilePicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    const qint64 limit = isGif(path) ? TilePictureLimits::kMaxBytes : TilePictureLimits::kMaxSourceBytes;
    if (file.size() > limit)
        return failed(isGif(path) ? kPictureTooLarge : kPhotoTooLarge);
    // A file growing while read is cut one byte past the limit, which still refuses it.
    return prepareTilePicture(path, file.read(limit + 1));
}

Json withCustomImage(Json actionConfig, const QByteArray &picture)
{
    // Setting a key on a list or a string would throw, so such a value gives way to an empty map.
    if (!actionConfig.is_object())
        actionConfig = Json::object();
    actionConfig[kCustomImageKey] = picture.toBase64().toStdString();
    return actionConfig;
}

qsizetype dropPicturesBeyond(QList<Deck> &decks, qsizetype perPicture, qsizetype total)
{
    qsizetype kept = 0;
    qsizetype dropped = 0;
    for (Deck &deck : decks) {
        for (Tile &tile : deck.tiles) {
            if (!tile.actionConfig.is_object())
                continue;
            const auto picture = tile.actionConfig.find(kCustomImageKey);
            if (picture == tile.actionConfig.end() || !picture->is_string())
                continue;
            const auto size = qsizetype(picture->get_ref<const std::string &>().size());
            if (size <= perPicture && kept + size <= total) {
                kept += size;
                continue;
            }
            tile.actionConfig.erase(picture);
            ++dropped;
        }
    }
    return dropped;
}

} // namespace orvane
