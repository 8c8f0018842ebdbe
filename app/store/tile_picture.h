#pragma once
// A picked or downloaded file made into a tile's custom picture: a GIF kept as it
// is (animation and all), anything else cropped to its centre square and made a
// 128 × 128 JPEG; too large or not a picture gives the reason instead.
#include "models/deck.h"
#include "models/json.h"
#include "models/picture_ref.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

namespace orvane {

struct TilePictureLimits {
    // The picture travels Base64'd inside every deck sync: what is stored as it is
    // (a GIF) may not be larger, and is refused before it is read.
    static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;
    // A photo is made small before it is stored, so a camera's file may be larger;
    // past this it is refused unread, and past kMaxPixels undecoded.
    static constexpr qint64 kMaxSourceBytes = 40 * 1024 * 1024;
    static constexpr qint64 kMaxPixels = 64'000'000;
    static constexpr int kSide = 128;
    static constexpr int kJpegQuality = 75;
    // What a phone keeps of the pictures a desktop sends, and its views decode and
    // cache no more: one picture's Base64 text (a stored picture's is 2.7 MB; pictures
    // made before that limit had room to 4 MiB), and all of a sync's together.
    static constexpr qsizetype kMaxSentBase64Bytes = 4 * 1024 * 1024;
    static constexpr qsizetype kMaxKeptBase64Bytes = 64 * 1024 * 1024;
};

inline const QString kPictureTooLarge = QStringLiteral("Image too large (max 2 MB)");
inline const QString kPhotoTooLarge = QStringLiteral("Image too large (max 40 MB)");

struct TilePicture {
    QByteArray bytes; // what to store, when `error` is empty
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// The picture for a file's bytes; `path` only decides GIF or not (by its ending).
TilePicture prepareTilePicture(const QString &path, const QByteArray &bytes);

// Reads the file (refusing one over its kind's limit unread), then prepareTilePicture.
TilePicture readTilePicture(const QString &path);

// `actionConfig` with the picture set under "customImageBase64"; other keys kept.
Json withCustomImage(Json actionConfig, const QByteArray &picture);

// Takes the pictures out of tiles a phone does not keep them for: one whose text is
// over `perPicture`, and, in deck order, every one that would bring the texts kept
// past `total`. Returns how many were taken out.
qsizetype dropPicturesBeyond(QList<Deck> &decks, qsizetype perPicture = TilePictureLimits::kMaxSentBase64Bytes,
                             qsizetype total = TilePictureLimits::kMaxKeptBase64Bytes);

} // namespace orvane
