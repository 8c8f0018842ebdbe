#include "ui/tiles/app_icon_source.h"

#include "ui/tiles/app_icon_cache.h"
#include "ui/tiles/app_icon_provider.h"
#include "ui/bridge/process_store.h"

namespace orvane::ui {

AppIconSource::AppIconSource(QObject *parent) : QObject(parent) {}

void AppIconSource::setAppPath(const QString &appPath)
{
    if (appPath == m_appPath)
        return;
    m_appPath = appPath;
    Q_EMIT appPathChanged();
    if (m_started)
        resolve();
}

void AppIconSource::start()
{
    if (m_started)
        return;
    m_started = true;
    resolve();
}

void AppIconSource::resolve()
{
    AppIconCache &cache = AppIconCache::forProcess();
    disconnect(m_waiting);
    m_asked = AppIconCache::normalisedPath(m_appPath);
    if (!m_loading) {
        m_loading = true;
        m_source.clear();
        Q_EMIT stateChanged();
    }
    if (m_asked.isEmpty()) {
        // Nothing to look up: the fallback at once.
        m_loading = false;
        Q_EMIT stateChanged();
        return;
    }
    if (cache.contains(m_asked)) {
        take(m_asked);
        return;
    }
    // Connected first: the answer may come before request() returns.
    m_waiting = connect(&cache, &AppIconCache::resolved, this, [this](const QString &path) {
        if (path == m_asked)
            take(path);
    });
    cache.request(m_asked, processStore());
}

void AppIconSource::take(const QString &path)
{
    disconnect(m_waiting);
    const bool hasIcon = !AppIconCache::forProcess().image(path).isNull();
    m_source = hasIcon ? QUrl(QStringLiteral("image://") + kAppIconProviderId + QLatin1Char('/') + appIconImageId(path))
                       : QUrl();
    m_loading = false;
    Q_EMIT stateChanged();
}

} // namespace orvane::ui
