#pragma once
// Serves "image://appicon/<id>" (appIconImageId of a normalised path) to QML Image
// items from the process's application icon cache.
#include <QLatin1String>
#include <QQuickImageProvider>

namespace orvane::ui {

inline constexpr QLatin1String kAppIconProviderId{"appicon"};

class AppIconProvider : public QQuickImageProvider {
public:
    AppIconProvider();

    // A path without an icon, or not answered yet, gives a null image.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

} // namespace orvane::ui
