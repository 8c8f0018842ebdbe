#pragma once
// The QML type `TileLook`: a tile view sets the theme, slot, colours and states,
// and binds its decoration and content to the look worked out here.
#include "ui/tile_look.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

// One shadow of a tile for QML; `shown` is false for an unused slot.
class TileShadowValue {
    // Makes this a value type: QML receives a copy, so a change to that copy does not reach the
    // look.
    Q_GADGET
    QML_VALUE_TYPE(tileShadow)
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qreal spread MEMBER spread)
    Q_PROPERTY(qreal blur MEMBER blur)
    Q_PROPERTY(qreal offsetX MEMBER offsetX)
    Q_PROPERTY(qreal offsetY MEMBER offsetY)
public:
    // Stays false in a default-made value, which is what shadowAt returns past the end of the
    // list.
    bool shown = false;
    QColor color = Qt::transparent;
    qreal spread = 0;
    qreal blur = 0;
    // The offset is split into two numbers so that QML can bind each axis by itself.
    qreal offsetX = 0;
    qreal offsetY = 0;
    bool operator==(const TileShadowValue &) const = default;
};

// The QML faces of a look's parts, shared by the mock-up's and the phone's tiles:
// shadow `index` (not shown past the last), and the gradient's and bevel's colours
// (transparent where the look has none).
TileShadowValue tileShadowValue(const QList<TileShadow> &shadows, int index);
QColor gradientStartOf(const std::optional<std::pair<QColor, QColor>> &gradient);
QColor gradientEndOf(const std::optional<std::pair<QColor, QColor>> &gradient);
QColor bevelTopLeftOf(const std::optional<TileBevel> &bevel);
QColor bevelBottomRightOf(const std::optional<TileBevel> &bevel);

class TileLookBinding : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TileLook)

    // Inputs.
    Q_PROPERTY(QString theme READ theme WRITE setTheme NOTIFY inputChanged)
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY inputChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY inputChanged)
    Q_PROPERTY(QColor base READ base WRITE setBase NOTIFY inputChanged)
    Q_PROPERTY(bool dropHover READ dropHover WRITE setDropHover NOTIFY inputChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY inputChanged)
    Q_PROPERTY(bool pointerOver READ pointerOver WRITE setPointerOver NOTIFY inputChanged)
    Q_PROPERTY(bool hasCustomImage READ hasCustomImage WRITE setHasCustomImage NOTIFY inputChanged)
    Q_PROPERTY(bool hasAppPath READ hasAppPath WRITE setHasAppPath NOTIFY inputChanged)

    // The look.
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
    // "fullImage", "streamDeck", "image", "appIcon", "emoji" or "icon".
    Q_PROPERTY(QString content READ content NOTIFY lookChanged)
    Q_PROPERTY(bool streamDeckAppIcon READ streamDeckAppIcon NOTIFY lookChanged)
    Q_PROPERTY(QColor symbolColor READ symbolColor NOTIFY lookChanged)

public:
    explicit TileLookBinding(QObject *parent = nullptr);

    QString theme() const { return m_theme; }
    void setTheme(const QString &theme);
    // Loses nothing, because the wider field is written only by setPosition, which takes an int.
    int position() const { return int(m_input.position); }
    void setPosition(int position);
    QColor accent() const { return m_input.accent; }
    void setAccent(const QColor &accent);
    QColor base() const { return m_input.base; }
    void setBase(const QColor &base);
    bool dropHover() const { return m_input.dropHover; }
    void setDropHover(bool on);
    bool selected() const { return m_input.selected; }
    void setSelected(bool on);
    bool pointerOver() const { return m_input.pointerOver; }
    void setPointerOver(bool on);
    bool hasCustomImage() const { return m_input.hasCustomImage; }
    void setHasCustomImage(bool on);
    bool hasAppPath() const { return m_input.hasAppPath; }
    void setHasAppPath(bool on);

    qreal radius() const { return m_look.radius; }
    QColor fill() const { return m_look.fill; }
    bool gradient() const { return m_look.gradient.has_value(); }
    QColor gradientStart() const { return gradientStartOf(m_look.gradient); }
    QColor gradientEnd() const { return gradientEndOf(m_look.gradient); }
    QColor borderColor() const { return m_look.borderColor; }
    qreal borderWidth() const { return m_look.borderWidth; }
    TileShadowValue shadowA() const { return tileShadowValue(m_look.shadows, 0); }
    TileShadowValue shadowB() const { return tileShadowValue(m_look.shadows, 1); }
    bool bevel() const { return m_look.bevel.has_value(); }
    QColor bevelTopLeft() const { return bevelTopLeftOf(m_look.bevel); }
    QColor bevelBottomRight() const { return bevelBottomRightOf(m_look.bevel); }
    qreal bevelWidth() const;
    bool pattern() const { return m_look.patternKind.has_value(); }
    int patternKind() const { return m_look.patternKind.value_or(0); }
    QColor patternColor() const { return m_look.patternColor; }
    QString content() const;
    bool streamDeckAppIcon() const { return m_look.streamDeckAppIcon; }
    QColor symbolColor() const { return m_look.symbolColor; }

Q_SIGNALS:
    // Tells that some input changed, not which one; at that moment the look is still the previous
    // one.
    void inputChanged();
    // Sent only when the new look differs from the old, and after it has been stored.
    void lookChanged();

private:
    template<typename T>
    void setInput(T &field, const T &value);
    void update();

    // The theme name as QML set it; m_input holds the parsed form, and setTheme writes both.
    QString m_theme;
    TileLookInput m_input;
    // The result of mockupTileLook for m_input, kept so that the getters stay cheap and update has
    // something to compare with.
    TileLook m_look;
};

} // namespace orvane::ui
