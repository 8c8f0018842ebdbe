#pragma once
// The QML singleton `TileImages`: how a view plays a tile's animated picture.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class TileImagesSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TileImages)
    QML_SINGLETON
public:
    using QObject::QObject;

    // For a tile's "image://tile/<key>" source: the URL an AnimatedImage plays when
    // the picture is an animation; "" when it is a still picture (or none).
    Q_INVOKABLE QString animatedSource(const QString &customImageSource) const;
};

} // namespace orvane::ui
