#pragma once
// What the mock-up's and the phone's tile bindings share: the frame of a tile's
// look (corners, fill, gradient, border, shadows, bevel, pattern) as QML reads it.
// Each binding works out its own look and hands its frame here.
#include "ui/tiles/tile_frame.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

// One shadow of a tile for QML; `shown` is false for an unused slot.
class TileShadowValue {
    Q_GADGET
    QML_VALUE_TYPE(tileShadow)
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qreal spread MEMBER spread)
    Q_PROPERTY(qreal blur MEMBER blur)
    Q_PROPERTY(qreal offsetX MEMBER offsetX)
    Q_PROPERTY(qreal offsetY MEMBER offsetY)
public:
    bool shown = false;
    QColor color = Qt::transparent;
    qreal spread = 0;
    qreal blur = 0;
    qreal offsetX = 0;
    qreal offsetY = 0;
    bool operator==(const TileShadowValue &) const = default;
};

class TileFrameBinding : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal radius READ radius NOTIFY lookChanged)
    Q_PROPERTY(QColor fill READ fill NOTIFY lookChanged)
    Q_PROPERTY(bool gradient READ gradient NOTIFY lookChanged)
    Q_PROPERTY(QColor gradientStart READ gradientStart NOTIFY lookChanged)
    Q_PROPERTY(QColor gradientEnd READ gradientEnd NOTIFY lookChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY lookChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth NOTIFY lookChanged)
    Q_PROPERTY(orvane::ui::TileShadowValue shadowA READ shadowA NOTIFY lookChanged)
    Q_PROPERTY(orvane::ui::TileShadowValue shadowB READ shadowB NOTIFY lookChanged)
    Q_PROPERTY(bool bevel READ bevel NOTIFY lookChanged)
    Q_PROPERTY(QColor bevelTopLeft READ bevelTopLeft NOTIFY lookChanged)
    Q_PROPERTY(QColor bevelBottomRight READ bevelBottomRight NOTIFY lookChanged)
    Q_PROPERTY(qreal bevelWidth READ bevelWidth NOTIFY lookChanged)
    Q_PROPERTY(bool pattern READ pattern NOTIFY lookChanged)
    Q_PROPERTY(int patternKind READ patternKind NOTIFY lookChanged)
    Q_PROPERTY(QColor patternColor READ patternColor NOTIFY lookChanged)

public:
    using QObject::QObject;

    qreal radius() const { return frame().radius; }
    QColor fill() const { return frame().fill; }
    bool gradient() const { return frame().gradient.has_value(); }
    QColor gradientStart() const;
    QColor gradientEnd() const;
    QColor borderColor() const { return frame().borderColor; }
    qreal borderWidth() const { return frame().borderWidth; }
    TileShadowValue shadowA() const { return shadowAt(0); }
    TileShadowValue shadowB() const { return shadowAt(1); }
    bool bevel() const { return frame().bevel.has_value(); }
    QColor bevelTopLeft() const;
    QColor bevelBottomRight() const;
    qreal bevelWidth() const { return frame().bevel ? frame().bevel->width : 0; }
    bool pattern() const { return frame().patternKind.has_value(); }
    int patternKind() const { return frame().patternKind.value_or(0); }
    QColor patternColor() const { return frame().patternColor; }

Q_SIGNALS:
    void inputChanged();
    void lookChanged();

protected:
    virtual const TileFrame &frame() const = 0;

private:
    TileShadowValue shadowAt(int index) const;
};

} // namespace orvane::ui
