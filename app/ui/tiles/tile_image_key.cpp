#include "ui/tiles/tile_image_key.h"

#include "models/tile.h"

#include <QHash>
#include <QHashFunctions>

namespace orvane::ui {

std::string_view customImageText(const Tile &tile)
{
    const Json &config = tile.actionConfig;
    if (!config.is_object())
        return {};
    const auto it = config.find("customImageBase64");
    if (it == config.end() || !it->is_string())
        return {};
    return it->get_ref<const std::string &>();
}

// Every store change hashes the images of every tile (24 × 100 KB is a full deck
// set), so the hash has to run at memory speed. Qt's seeded qHash takes the CPU's
// AES instructions where it has them: 0.11 ms for 2.4 MB here, where MD5, SHA-1 and
// BLAKE2b through QCryptographicHash take 10–25 ms. Two differently seeded 64-bit
// hashes put an accidental collision (one tile showing another's picture) out of
// reach; the seed is random per process, so a sender cannot aim for one either, and
// keys never outlive the process.
QString tileImageKey(std::string_view base64)
{
    static const size_t seedA = size_t(QHashSeed::globalSeed()) ^ size_t(0x9e3779b97f4a7c15ULL);
    static const size_t seedB = size_t(QHashSeed::globalSeed()) ^ size_t(0xc2b2ae3d27d4eb4fULL);
    const QByteArrayView bytes(base64.data(), qsizetype(base64.size()));
    return QStringLiteral("%1%2")
        .arg(quint64(qHash(bytes, seedA)), 16, 16, QLatin1Char('0'))
        .arg(quint64(qHash(bytes, seedB)), 16, 16, QLatin1Char('0'));
}

QString tileImageSource(const QString &key)
{
    if (key.isEmpty())
        return {};
    return QStringLiteral("image://") + kTileImageProviderId + QLatin1Char('/') + key;
}

} // namespace orvane::ui
