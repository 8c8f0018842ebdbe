#include "ui/tiles/app_icon_cache.h"

#include "logging.h"
#include "store/app_store.h"

#include <QBuffer>
#include <QImageReader>

namespace orvane::ui {

namespace {

constexpr auto kIdEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QImage decodeIcon(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > AppIconCache::kMaxSide || declared.height() > AppIconCache::kMaxSide)
        return {};
    return reader.read();
}

// Asks the store once; any failure is an answer without an icon.
QCoro::Task<> lookUp(QPointer<AppStore> store, QString path)
{
    std::optional<QByteArray> bytes;
    try {
        if (store)
            bytes = co_await store->getAppIcon(path);
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QStringLiteral("App icon lookup failed: ") + QString::fromUtf8(e.what());
    }
    AppIconCache::forProcess().remember(path, bytes);
}

} // namespace

AppIconCache &AppIconCache::forProcess()
{
    static AppIconCache cache;
    return cache;
}

QString AppIconCache::normalisedPath(const QString &appPath)
{
    return appPath.endsWith(QLatin1Char('/')) ? appPath.chopped(1) : appPath;
}

bool AppIconCache::contains(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    return m_icons.contains(path);
}

QImage AppIconCache::image(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    return m_icons.value(path);
}

void AppIconCache::request(const QString &path, AppStore *store)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_icons.contains(path) || m_asking.contains(path))
            return;
        m_asking.insert(path);
        ++m_lookups;
    }
    lookUp(store, path);
}

void AppIconCache::remember(const QString &path, const std::optional<QByteArray> &bytes)
{
    const QImage icon = bytes ? decodeIcon(*bytes) : QImage();
    {
        QMutexLocker lock(&m_mutex);
        m_icons.insert(path, icon);
        m_asking.remove(path);
    }
    Q_EMIT resolved(path);
}

int AppIconCache::lookupCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_lookups;
}

QString appIconImageId(const QString &path) { return QString::fromLatin1(path.toUtf8().toBase64(kIdEncoding)); }

QString appIconPathFromId(const QString &id)
{
    const auto decoded = QByteArray::fromBase64Encoding(id.toLatin1(),
                                                        kIdEncoding | QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? QString::fromUtf8(*decoded) : QString();
}

} // namespace orvane::ui
