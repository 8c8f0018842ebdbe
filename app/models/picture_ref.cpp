#include "models/picture_ref.h"

#include <QCryptographicHash>
#include <algorithm>

namespace orvane {

namespace {
// The tile with another actionConfig, its own never copied.
Tile withConfig(const Tile &tile, Json config)
{
    return Tile{.id = tile.id,
                .label = tile.label,
                .icon = tile.icon,
                .color = tile.color,
                .actionType = tile.actionType,
                .actionConfig = std::move(config),
                .requiresConfirmation = tile.requiresConfirmation,
                .position = tile.position,
                .sound = tile.sound};
}
} // namespace

Json tileWithoutPicture(const Tile &tile)
{
    Json config = Json::object();
    for (auto it = tile.actionConfig.begin(); it != tile.actionConfig.end(); ++it)
        if (it.key() != kCustomImageKey && it.key() != kCustomImageHashKey)
            config[it.key()] = it.value();
    return withConfig(tile, std::move(config)).toJson();
}

QString pictureHash(const std::string &base64)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(base64.data(), qsizetype(base64.size())), QCryptographicHash::Sha256)
            .toHex());
}

bool isPictureHash(const QString &text)
{
    return text.size() == 64
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() || (c >= u'a' && c <= u'f'); });
}

namespace {
// The object with one member renamed, in its place, so the keys keep their order.
Json renamedMember(Json object, const char *from, const char *to, Json value)
{
    Json renamed = Json::object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == from)
            renamed[to] = std::move(value);
        else
            renamed[it.key()] = std::move(it.value());
    }
    return renamed;
}
} // namespace

Json tileWithPictureHash(const Tile &tile, const QString &hash)
{
    Json config = Json::object();
    for (auto it = tile.actionConfig.begin(); it != tile.actionConfig.end(); ++it) {
        if (it.key() == kCustomImageKey)
            config[kCustomImageHashKey] = toStd(hash);
        else
            config[it.key()] = it.value();
    }
    return withConfig(tile, std::move(config)).toJson();
}

std::optional<QString> pictureHashOf(const Tile &tile)
{
    const auto hash = tile.actionConfig.find(kCustomImageHashKey);
    if (hash == tile.actionConfig.end() || !hash->is_string())
        return std::nullopt;
    return toQString(hash->get_ref<const std::string &>());
}

void putPictureBack(Tile &tile, const std::string &base64)
{
    tile.actionConfig = renamedMember(std::move(tile.actionConfig), kCustomImageHashKey, kCustomImageKey, base64);
}

} // namespace orvane
