#include "ui/desktop/inspector/color_picker.h"

#include <QRegularExpression>
#include <algorithm>

namespace orvane::ui {

namespace {

constexpr qreal kStep = 0.01; // one arrow-key press in the saturation/value area

qreal unit(qreal x) { return std::clamp(x, qreal(0), qreal(1)); }

int percent(qreal fraction) { return qRound(fraction * 100); }

// Both ends of the hue slider are red.
int degrees(qreal hue) { return qRound(hue * 360) % 360; }

QString threeParts(const char *model, int a, int b, int c, const char *unitA, const char *unitBC)
{
    return QStringLiteral("%1 %2%3, %4%5, %6%5")
        .arg(QLatin1String(model))
        .arg(a)
        .arg(QString::fromUtf8(unitA))
        .arg(b)
        .arg(QString::fromUtf8(unitBC))
        .arg(c);
}

} // namespace

ColorPicker::ColorPicker(QObject *parent) : QObject(parent) {}

bool ColorPicker::isHexColorText(const QString &text)
{
    // Anchored as a whole: "$" alone would also pass a text ending in a line feed.
    static const QRegularExpression hex(
        QRegularExpression::anchoredPattern(QStringLiteral("#([0-9a-fA-F]{3}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})")));
    return hex.match(text).hasMatch();
}

void ColorPicker::setHue(qreal hue) { setHsva(hue, m_saturation, m_value, m_alpha); }
void ColorPicker::setSaturation(qreal saturation) { setHsva(m_hue, saturation, m_value, m_alpha); }
void ColorPicker::setValue(qreal value) { setHsva(m_hue, m_saturation, value, m_alpha); }
void ColorPicker::setAlpha(qreal alpha) { setHsva(m_hue, m_saturation, m_value, alpha); }

void ColorPicker::setSaturationValue(qreal saturation, qreal value) { setHsva(m_hue, saturation, value, m_alpha); }

void ColorPicker::step(int right, int up)
{
    setHsva(m_hue, m_saturation + right * kStep, m_value + up * kStep, m_alpha);
}

void ColorPicker::setHsva(qreal hue, qreal saturation, qreal value, qreal alpha)
{
    hue = unit(hue);
    saturation = unit(saturation);
    value = unit(value);
    alpha = unit(alpha);
    if (hue == m_hue && saturation == m_saturation && value == m_value && alpha == m_alpha)
        return;
    m_hue = hue;
    m_saturation = saturation;
    m_value = value;
    m_alpha = alpha;
    m_color = QColor::fromHsvF(hue >= 1 ? 0 : float(hue), float(saturation), float(value), float(alpha)).toRgb();
    setHexError({});
    Q_EMIT colorChanged();
}

void ColorPicker::take(const QColor &colour)
{
    m_color = colour.toRgb();
    const float hue = m_color.hsvHueF();
    if (hue >= 0) // greys have no hue; the slider keeps its place
        m_hue = hue;
    m_saturation = m_color.hsvSaturationF();
    m_value = m_color.valueF();
    m_alpha = m_color.alphaF();
    setHexError({});
    Q_EMIT colorChanged();
}

bool ColorPicker::startFrom(const QVariant &colour)
{
    if (colour.metaType().id() == QMetaType::QColor) {
        const QColor c = colour.value<QColor>();
        if (!c.isValid())
            return false;
        take(c);
        return true;
    }
    const QString text = colour.toString();
    if (!isHexColorText(text))
        return false;
    take(QColor::fromString(text));
    return true;
}

bool ColorPicker::applyHex(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!isHexColorText(trimmed)) {
        setHexError(QStringLiteral("Use #RGB, #RRGGBB or #AARRGGBB"));
        return false;
    }
    take(QColor::fromString(trimmed));
    return true;
}

void ColorPicker::setHexError(const QString &error)
{
    if (error == m_hexError)
        return;
    m_hexError = error;
    Q_EMIT hexErrorChanged();
}

QColor ColorPicker::hueColor() const { return QColor::fromHsvF(m_hue >= 1 ? 0 : float(m_hue), 1, 1); }

QString ColorPicker::rgbText() const
{
    return QStringLiteral("RGB %1, %2, %3").arg(m_color.red()).arg(m_color.green()).arg(m_color.blue());
}

QString ColorPicker::hsvText() const
{
    return threeParts("HSV", degrees(m_hue), percent(m_saturation), percent(m_value), "°", "%");
}

QString ColorPicker::hslText() const
{
    return threeParts("HSL", degrees(m_hue), percent(m_color.hslSaturationF()), percent(m_color.lightnessF()), "°",
                      "%");
}

QString ColorPicker::hexText() const
{
    const auto format = m_color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb;
    return m_color.name(format).toUpper();
}

QString ColorPicker::selectedText() const { return m_color.name(QColor::HexRgb).toUpper(); }

} // namespace orvane::ui
