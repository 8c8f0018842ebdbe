#pragma once
// The QML singleton `ButtonSounds`: where a tile's button sound is built in.
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane::ui {

class ButtonSoundsSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ButtonSounds)
    QML_SINGLETON
public:
    using QObject::QObject;
    static ButtonSoundsSingleton *create(QQmlEngine *, QJSEngine *) { return new ButtonSoundsSingleton; }
    // The sound of a tile's `sound` value; an empty URL for none or a value that is not a bare file name.
    Q_INVOKABLE QUrl url(const QString &sound) const;
    // What a touch plays when the tile has no sound of its own.
    Q_INVOKABLE QUrl click() const;
};

} // namespace orvane::ui
