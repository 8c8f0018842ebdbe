#pragma once
// What the about box and the help dialog show: the build's version, the licence,
// the libraries inside, and where to get help.
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class AppInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)           // "1.0.0"
    Q_PROPERTY(QString versionLabel READ versionLabel CONSTANT) // "v1.0"
    Q_PROPERTY(QString licence READ licence CONSTANT)
    Q_PROPERTY(QStringList libraries READ libraries CONSTANT) // "Qt 6.4.2", …
    Q_PROPERTY(QString supportSite READ supportSite CONSTANT)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
    Q_PROPERTY(QString helpText READ helpText CONSTANT)
    // The same with the site and the e-mail address as links (Qt's styled text).
    Q_PROPERTY(QString helpLinkedText READ helpLinkedText CONSTANT)
public:
    using QObject::QObject;

    static QString version();
    static QString versionLabel();
    static QString licence();
    static QStringList libraries();
    static QString supportSite();
    static QString supportEmail();
    static QString helpText();
    static QString helpLinkedText();
};

} // namespace orvane::ui
