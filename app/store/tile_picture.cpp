#include "store/tile_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace orvane {

namespace {

TilePicture failed(const QString &error) { return {{}, error}; }

TilePicture scaledJpeg(const QByteArray &bytes)
{
    QBuffer input;
    input.setData(bytes);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    reader.setAutoTransform(true); // EXIF orientation: a phone photo comes out upright
    const QImage image = reader.read();
    if (image.isNull())
        return failed(reader.errorString());

    // Exactly square, stretched, hard-edged: pixel art stays crisp on the tile.
    const QImage tile = image.scaled(TilePictureLimits::kSide, TilePictureLimits::kSide, Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
    QByteArray jpeg;
    QBuffer output(&jpeg);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "jpeg");
    writer.setQuality(TilePictureLimits::kJpegQuality);
    if (!writer.write(tile.convertToFormat(QImage::Format_RGB32)))
        return failed(writer.errorString());
    return {jpeg, {}};
}

} // namespace

TilePicture prepareTilePicture(const QString &path, const QByteArray &bytes)
{
    if (bytes.size() > TilePictureLimits::kMaxBytes)
        return failed(kPictureTooLarge);
    if (path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
        return {bytes, {}};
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
    if (file.size() > TilePictureLimits::kMaxBytes)
        return failed(kPictureTooLarge);
    // A file growing while read is cut one byte past the limit, which still refuses it.
    return prepareTilePicture(path, file.read(TilePictureLimits::kMaxBytes + 1));
}

Json withCustomImage(Json actionConfig, const QByteArray &picture)
{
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
