#pragma once
// The QML type `AppIconSource`: what a MacAppIcon view shows for its application
// path. It stays loading until the view starts the lookup (after its first frame)
// and the process's cache answers; then it names the icon's image, or none.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class AppIconSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appPath READ appPath WRITE setAppPath NOTIFY appPathChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // "image://appicon/…" when the application has a usable icon; empty otherwise.
    Q_PROPERTY(QUrl source READ source NOTIFY stateChanged)
public:
    explicit AppIconSource(QObject *parent = nullptr);

    QString appPath() const { return m_appPath; }
    void setAppPath(const QString &appPath);
    bool loading() const { return m_loading; }
    QUrl source() const { return m_source; }

    // Looks the path up (once the view has been drawn); a later path change looks
    // the new path up too.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void appPathChanged();
    void stateChanged();

private:
    void resolve();
    void take(const QString &path);

    QString m_appPath;
    QString m_asked; // the normalised path looked up
    bool m_started = false;
    bool m_loading = true;
    QUrl m_source;
    QMetaObject::Connection m_waiting;
};

} // namespace orvane::ui
