#pragma once
// What the mock-up's and the phone's tile bindings share: the inputs both looks
// take (theme, slot, own picture, application) and the frame of a look (corners,
// fill, gradient, border, shadows, bevel, pattern, gloss) as QML reads it. Each
// binding works out its own look from its inputs and hands its frame here.
#include "ui/tiles/tile_theme_frames.h"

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

// The caption's type for QML (TileCaption.qml).
class TileCaptionValue {
    Q_GADGET
    QML_VALUE_TYPE(tileCaption)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(int weight MEMBER weight)
    Q_PROPERTY(bool upperCase MEMBER upperCase)
    Q_PROPERTY(bool monospace MEMBER monospace)
    Q_PROPERTY(bool italic MEMBER italic)
    Q_PROPERTY(qreal letterSpacing MEMBER letterSpacing)
public:
    QColor color = Qt::white;
    int weight = 600;
    bool upperCase = false;
    bool monospace = false;
    bool italic = false;
    qreal letterSpacing = 0;
    bool operator==(const TileCaptionValue &) const = default;
};

class TileFrameBinding : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // Inputs.
    Q_PROPERTY(QString theme READ theme WRITE setTheme NOTIFY inputChanged)
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY inputChanged)
    Q_PROPERTY(bool hasCustomImage READ hasCustomImage WRITE setHasCustomImage NOTIFY inputChanged)
    Q_PROPERTY(bool hasAppPath READ hasAppPath WRITE setHasAppPath NOTIFY inputChanged)

    // The frame.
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
    // "none", "default" or "hologram".
    Q_PROPERTY(orvane::ui::tile_frame::Gloss gloss READ gloss NOTIFY lookChanged)
    // The label line's type.
    Q_PROPERTY(orvane::ui::TileCaptionValue caption READ caption NOTIFY lookChanged)

public:
    QString theme() const { return m_theme; }
    void setTheme(const QString &theme);
    int position() const { return int(m_slot.position); }
    void setPosition(int position);
    bool hasCustomImage() const { return m_slot.hasCustomImage; }
    void setHasCustomImage(bool on);
    bool hasAppPath() const { return m_slot.hasAppPath; }
    void setHasAppPath(bool on);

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
    TileGloss gloss() const { return frame().gloss; }
    TileCaptionValue caption() const;

Q_SIGNALS:
    void inputChanged();
    void lookChanged();

protected:
    // `slot`: the shared part of the subclass's own input, which outlives this base.
    TileFrameBinding(TileSlotInput &slot, QObject *parent);

    virtual const TileFrame &frame() const = 0;
    // Works the look out again from the inputs.
    virtual void update() = 0;

    // Sets an input; a change is announced and the look worked out again.
    template<typename T>
    void setInput(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT inputChanged();
        update();
    }

    // Takes a look just worked out, announcing it when it differs.
    template<typename Look>
    void takeLook(Look &current, Look next)
    {
        if (next == current)
            return;
        current = std::move(next);
        Q_EMIT lookChanged();
    }

private:
    TileShadowValue shadowAt(int index) const;

    TileSlotInput &m_slot;
    QString m_theme;
};

} // namespace orvane::ui
