#pragma once
// The application icons this process has looked up, by normalised path: each path
// is asked for once per run, and a path without a usable icon is remembered as such
// (not retried until the program restarts). Views read it through AppIconSource
// and the "image://appicon/…" provider.
//
// Lookups run on the UI thread; the image provider may read from its loader thread.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <optional>

namespace orvane {
class AppStore;
}

namespace orvane::ui {

class AppIconCache : public QObject {
    Q_OBJECT
public:
    // The host renders icons at 128 × 128; anything far larger is not an icon.
    static constexpr int kMaxSide = 1024;

    static AppIconCache &forProcess();

    // The path with one trailing "/" removed: a bundle folder is named either way.
    static QString normalisedPath(const QString &appPath);

    // Whether the path has been answered (with or without an icon).
    bool contains(const QString &path) const;
    // The decoded icon; null when the path has none (or is not answered yet).
    QImage image(const QString &path) const;
    // Asks the store for the path's icon unless it is answered or already asked
    // for; `resolved` follows with the path once the answer is in.
    void request(const QString &path, AppStore *store);
    // Keeps an answer: the bytes are decoded here, and bytes that are not a picture
    // count as no icon.
    void remember(const QString &path, const std::optional<QByteArray> &bytes);
    // How many lookups went to the store (for tests and measurements).
    int lookupCount() const;

Q_SIGNALS:
    void resolved(const QString &path);

private:
    AppIconCache() = default;

    mutable QMutex m_mutex;
    QHash<QString, QImage> m_icons; // a null image is a remembered failure
    QSet<QString> m_asking;
    int m_lookups = 0;
};

// The id under which the image provider serves a path's icon, safe inside a URL.
QString appIconImageId(const QString &path);
// The path an image id names; empty for an id that was not made here.
QString appIconPathFromId(const QString &id);

} // namespace orvane::ui
