#pragma once
// The QML type `ColorPicker`: the state of the custom colour dialog. The view moves
// hue, saturation, value and alpha (each 0 to 1) and shows the read-outs; the
// colour a tile stores is `selectedText`.
#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class ColorPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qreal hue READ hue WRITE setHue NOTIFY colorChanged)
    Q_PROPERTY(qreal saturation READ saturation WRITE setSaturation NOTIFY colorChanged)
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY colorChanged)
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha NOTIFY colorChanged)

    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
    // The hue at full saturation and value: the saturation/value area's right edge.
    Q_PROPERTY(QColor hueColor READ hueColor NOTIFY colorChanged)
    Q_PROPERTY(QString rgbText READ rgbText NOTIFY colorChanged) // "RGB 255, 128, 0"
    Q_PROPERTY(QString hsvText READ hsvText NOTIFY colorChanged) // "HSV 30°, 100%, 100%"
    Q_PROPERTY(QString hslText READ hslText NOTIFY colorChanged) // "HSL 30°, 100%, 50%"
    // "#RRGGBB", or "#AARRGGBB" while the colour is not opaque.
    Q_PROPERTY(QString hexText READ hexText NOTIFY colorChanged)
    // "#" + red, green, blue in upper-case hex; alpha is dropped.
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY colorChanged)
    // Why the last hex text was refused; empty once a colour is taken.
    Q_PROPERTY(QString hexError READ hexError NOTIFY hexErrorChanged)

public:
    explicit ColorPicker(QObject *parent = nullptr);

    qreal hue() const { return m_hue; }
    void setHue(qreal hue);
    qreal saturation() const { return m_saturation; }
    void setSaturation(qreal saturation);
    qreal value() const { return m_value; }
    void setValue(qreal value);
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);

    QColor color() const { return m_color; }
    QColor hueColor() const;
    QString rgbText() const;
    QString hsvText() const;
    QString hslText() const;
    QString hexText() const;
    QString selectedText() const;
    QString hexError() const { return m_hexError; }

    // Starts from a colour the views resolved, or its "#RRGGBB" / "#AARRGGBB" text.
    // Anything else leaves the picker as it is and answers false.
    Q_INVOKABLE bool startFrom(const QVariant &colour);
    // Takes "#RGB", "#RRGGBB" or "#AARRGGBB" (surrounding spaces ignored); anything
    // else is refused, leaves the colour as it is and sets hexError.
    Q_INVOKABLE bool applyHex(const QString &text);
    // Both at once, clamped: a point of the saturation/value area.
    Q_INVOKABLE void setSaturationValue(qreal saturation, qreal value);
    // Moves the area's marker by whole steps (right and up are positive).
    Q_INVOKABLE void step(int right, int up);

    // The hex forms applyHex takes.
    static bool isHexColorText(const QString &text);

Q_SIGNALS:
    void colorChanged();
    void hexErrorChanged();

private:
    void setHsva(qreal hue, qreal saturation, qreal value, qreal alpha);
    // Takes a colour as it is (no round trip through HSV), keeping the hue for greys.
    void take(const QColor &colour);
    void setHexError(const QString &error);

    qreal m_hue = 0;
    qreal m_saturation = 0;
    qreal m_value = 1;
    qreal m_alpha = 1;
    QColor m_color = Qt::white;
    QString m_hexError;
};

} // namespace orvane::ui
