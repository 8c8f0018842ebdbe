#pragma once
// How a view names a tile's custom image: by its content, so the same picture sent
// again in a later "deckSync" is found in the cache instead of being decoded anew.
#include <QLatin1String>
#include <QString>
#include <string_view>

namespace orvane {
struct Tile;
}

namespace orvane::ui {

// The image provider's id: sources read "image://tile/<key>".
inline constexpr QLatin1String kTileImageProviderId{"tile"};

// The tile's "customImageBase64" text, viewed in place; empty when it has none.
std::string_view customImageText(const Tile &tile);

// The key of an image with this Base64 text.
QString tileImageKey(std::string_view base64);

// "image://tile/<key>" for a tile's Image, or empty when the tile has no image.
QString tileImageSource(const QString &key);

} // namespace orvane::ui
