#include "ui/tiles/tile_animation_files.h"

#include "logging.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

namespace orvane::ui {

namespace {
// Whether the bytes are a GIF with more than one frame, small enough to play.
bool isAnimation(QByteArray &bytes)
{
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (reader.format() != "gif")
        return false;
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > TileAnimationFiles::kMaxSide || size.height() > TileAnimationFiles::kMaxSide)
        return false;
    return reader.imageCount() > 1;
}
} // namespace

TileAnimationFiles::TileAnimationFiles(std::shared_ptr<TileImageCache> cache) : m_cache(std::move(cache)) {}

TileAnimationFiles &TileAnimationFiles::forProcess()
{
    static TileAnimationFiles files(TileImageCache::forProcess());
    return files;
}

QUrl TileAnimationFiles::animationFor(const QString &key)
{
    prune();
    if (const auto it = m_files.constFind(key); it != m_files.constEnd())
        return *it;
    const QByteArray text = m_cache->base64(key);
    if (text.isEmpty())
        return {}; // not known (yet): asked again on the next change
    auto bytes = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    QUrl url;
    if (bytes && isAnimation(bytes.decoded)) {
        if (!m_dir)
            m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orvane-tiles-XXXXXX"));
        // Keys are hexadecimal: safe as file names.
        const QString path = m_dir->filePath(key + QStringLiteral(".gif"));
        QSaveFile file(path);
        if (m_dir->isValid() && file.open(QIODevice::WriteOnly) && file.write(bytes.decoded) == bytes.decoded.size()
            && file.commit())
            url = QUrl::fromLocalFile(path);
        else
            qCWarning(lcUi).noquote() << QStringLiteral("Could not write an animated tile picture to ") + path;
    }
    m_files.insert(key, url);
    return url;
}

void TileAnimationFiles::prune()
{
    for (auto it = m_files.begin(); it != m_files.end();) {
        if (m_cache->contains(it.key())) {
            ++it;
            continue;
        }
        if (!it->isEmpty())
            QFile::remove(it->toLocalFile());
        it = m_files.erase(it);
    }
}

} // namespace orvane::ui
