#include "ui/tiles/tile_image_cache.h"

#include "ui/tiles/tile_image_decoder.h"
#include "ui/tiles/tile_image_key.h"

namespace orvane::ui {

std::shared_ptr<TileImageCache> TileImageCache::forProcess()
{
    static const auto cache = std::make_shared<TileImageCache>();
    return cache;
}

QString TileImageCache::add(std::string_view base64)
{
    const QString key = tileImageKey(base64);
    const auto size = qsizetype(base64.size());
    QMutexLocker lock(&m_mutex);
    if (m_entries.contains(key) || size > TileImageLimits::kMaxBase64Bytes || m_textBytes + size > kMaxTextBytes)
        return key;
    m_entries.insert(key, Entry{QByteArray(base64.data(), size), {}, false, 0});
    m_textBytes += size;
    return key;
}

void TileImageCache::keepOnly(const QSet<QString> &keys)
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (keys.contains(it.key())) {
            ++it;
            continue;
        }
        forgetDecoded(*it);
        m_textBytes -= it->base64.size();
        it = m_entries.erase(it);
    }
}

QImage TileImageCache::image(const QString &key)
{
    QByteArray text;
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_entries.find(key);
        if (it == m_entries.end())
            return {};
        it->lastUse = ++m_clock;
        if (it->decoded)
            return it->image;
        text = it->base64; // shared, not copied
    }

    // Outside the lock: the views' thread keeps adding while a picture decodes.
    const QImage decoded = decodeTileImage(text);

    QMutexLocker lock(&m_mutex);
    ++m_decodes;
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return decoded; // dropped meanwhile: served once, not kept
    if (!it->decoded) {
        it->image = decoded;
        it->decoded = true;
        m_decodedBytes += decoded.sizeInBytes();
        trimDecoded(key);
    }
    return it->image;
}

bool TileImageCache::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.contains(key);
}

QByteArray TileImageCache::base64(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.value(key).base64;
}

int TileImageCache::decodeCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_decodes;
}

void TileImageCache::forgetDecoded(Entry &entry)
{
    m_decodedBytes -= entry.image.sizeInBytes();
    entry.image = QImage();
    entry.decoded = false;
}

void TileImageCache::trimDecoded(const QString &keep)
{
    while (m_decodedBytes > kMaxDecodedBytes) {
        Entry *oldest = nullptr;
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->decoded && it.key() != keep && (!oldest || it->lastUse < oldest->lastUse))
                oldest = &*it;
        if (!oldest)
            return;
        forgetDecoded(*oldest);
    }
}

} // namespace orvane::ui
