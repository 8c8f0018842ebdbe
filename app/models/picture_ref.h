#pragma once
// A tile's custom picture and the name phones that fetch pictures know it by: its
// content hash, in the picture's place in the tile's actionConfig.
#include "models/json.h"
#include "models/tile.h"

#include <QString>
#include <optional>
#include <string>

namespace orvane {

inline constexpr char kCustomImageKey[] = "customImageBase64";
// In place of kCustomImageKey, for phones that fetch pictures by content: the
// picture's SHA-256 in lower-case hex (see DecksForPhones).
inline constexpr char kCustomImageHashKey[] = "customImageSha256";
// The tile as a phone sends it in "run": everything but its picture, which the
// desktop (running its own copy) does not need.
Json tileWithoutPicture(const Tile &tile);

// The SHA-256 of a picture's Base64 text, lower-case hex: how phones name pictures.
QString pictureHash(const std::string &base64);
// True for a text that can be such a hash (64 lower-case hex digits).
bool isPictureHash(const QString &text);
// The tile's JSON with its picture named by `hash`, in the picture's place.
Json tileWithPictureHash(const Tile &tile, const QString &hash);
// The hash a tile names its picture by, if it does.
std::optional<QString> pictureHashOf(const Tile &tile);
// Puts the picture back in the place of its hash (the tile then is as the desktop holds it).
void putPictureBack(Tile &tile, const std::string &base64);

} // namespace orvane
