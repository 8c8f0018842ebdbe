#include "ui/common/ov_theme.h"

#include "ui/common/contrast.h"
#include "ui/common/theme.h"
#include "ui/tiles/tile_face.h"

namespace orvane::ui {

QVariantMap OvTheme::tile(const QString &colorText) const
{
    const TileColors colors = ovTile(colorText);
    return {{QStringLiteral("background"), colors.background}, {QStringLiteral("foreground"), colors.foreground}};
}

QVariantMap OvTheme::connVisual(ConnectionStatus linkState) const
{
    const ConnVisual visual = ui::connVisual(linkState);
    return {{QStringLiteral("color"), visual.color}, {QStringLiteral("label"), visual.label}};
}

int OvTheme::patternKind(qint64 position) const { return patternKindFor(position); }

QColor OvTheme::readableText(const QColor &colour, const QColor &backdrop) const
{
    return readableOn(colour, backdrop, kTextContrast);
}

QColor OvTheme::readableIcon(const QColor &colour, const QColor &backdrop) const
{
    return readableOn(colour, backdrop, kIconContrast);
}

QColor OvTheme::textOn(const QColor &fill) const
{
    const QColor white = Qt::white;
    return contrastRatio(white, fill) >= kTextContrast ? white : QColor::fromRgba(brand::ink);
}

QVariantMap OvTheme::light() const
{
    const LightTheme t = ovLight();
    return {
        {QStringLiteral("primary"), t.primary},
        {QStringLiteral("seed"), t.seed},
        {QStringLiteral("surface"), t.surface},
        {QStringLiteral("scaffoldBackground"), t.scaffoldBackground},
        {QStringLiteral("fontFamily"), t.fontFamily},
        {QStringLiteral("textColor"), t.textColor},
        {QStringLiteral("dividerColor"), t.dividerColor},
        {QStringLiteral("inputFill"), t.inputFill},
        {QStringLiteral("inputRadius"), t.inputRadius},
        {QStringLiteral("inputBorder"), t.inputBorder},
        {QStringLiteral("inputBorderWidth"), t.inputBorderWidth},
        {QStringLiteral("inputFocusBorder"), t.inputFocusBorder},
        {QStringLiteral("inputFocusBorderWidth"), t.inputFocusBorderWidth},
        {QStringLiteral("inputPaddingX"), t.inputPaddingX},
        {QStringLiteral("inputPaddingY"), t.inputPaddingY},
    };
}

QColor OvTheme::teal() const { return QColor::fromRgba(brand::teal); }
QColor OvTheme::gradientStart() const { return QColor::fromRgba(brand::gradientStart); }
QColor OvTheme::gradientEnd() const { return QColor::fromRgba(brand::gradientEnd); }
QColor OvTheme::green() const { return QColor::fromRgba(brand::green); }
QColor OvTheme::red() const { return QColor::fromRgba(brand::red); }
QColor OvTheme::amber() const { return QColor::fromRgba(brand::amber); }
QColor OvTheme::coral() const { return QColor::fromRgba(brand::coral); }
QColor OvTheme::blue() const { return QColor::fromRgba(brand::blue); }
QColor OvTheme::violet() const { return QColor::fromRgba(brand::violet); }
QColor OvTheme::ink() const { return QColor::fromRgba(brand::ink); }
QColor OvTheme::muted() const { return QColor::fromRgba(brand::muted); }
QColor OvTheme::border() const { return QColor::fromRgba(brand::border); }
QColor OvTheme::desktopWindow() const { return QColor::fromRgba(brand::desktopWindow); }
QColor OvTheme::desktopPanel() const { return QColor::fromRgba(brand::desktopPanel); }

} // namespace orvane::ui
