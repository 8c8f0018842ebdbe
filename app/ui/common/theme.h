#pragma once
// The light theme, the tile colour mapping and the link-state visuals shared by
// every screen of both sides.
#include "models/connection_status.h"

#include <QColor>
#include <QString>
#include <QStringList>

namespace orvane::ui {

// Brand colours (ARGB).
namespace brand {
inline constexpr QRgb teal = 0xFF18D2C2;
inline constexpr QRgb gradientStart = 0xFF32F2DF;
inline constexpr QRgb gradientEnd = 0xFF00AAA0;
inline constexpr QRgb green = 0xFF22C55E;
inline constexpr QRgb red = 0xFFEF4444;
inline constexpr QRgb amber = 0xFFFF9E0B;
inline constexpr QRgb coral = 0xFFFF6B5A;
inline constexpr QRgb blue = 0xFF4F8CFF;
inline constexpr QRgb violet = 0xFF8B5CF6;
inline constexpr QRgb orange = 0xFFF97316;
inline constexpr QRgb pink = 0xFFEC4899;
inline constexpr QRgb ink = 0xFF0B1020;
inline constexpr QRgb muted = 0xFF8A93A6;
inline constexpr QRgb border = 0xFFE7EBF1;
inline constexpr QRgb desktopWindow = 0xFF161618;
inline constexpr QRgb desktopPanel = 0xFF1E1E1F;
} // namespace brand

// A tile's (background, foreground) pair.
struct TileColors {
    QColor background;
    QColor foreground;
    bool operator==(const TileColors &) const = default;
};

// A tile's colour text ("blue", "#RRGGBB", "#AARRGGBB", …) to its colours; teal on
// white for a text it does not know.
TileColors ovTile(const QString &colorText);
// The names ovTile knows, in a fixed order.
QStringList tileColourNames();

struct ConnVisual {
    QColor color;
    QString label;
    bool operator==(const ConnVisual &) const = default;
};

// The link state to its colour and label.
ConnVisual connVisual(ConnectionStatus linkState);

// The light, teal-seeded theme.
struct LightTheme {
    QColor primary = QColor::fromRgba(brand::teal);
    QColor seed = QColor::fromRgba(brand::teal);
    QColor surface = Qt::white;
    QColor scaffoldBackground = QColor::fromRgba(0xFFF7F9FC);
    QString fontFamily = QStringLiteral(".SF Pro Text");
    QColor textColor = QColor::fromRgba(brand::ink);
    QColor dividerColor = QColor::fromRgba(brand::border);
    // Input fields: filled white, outlined.
    QColor inputFill = Qt::white;
    qreal inputRadius = 8;
    QColor inputBorder = QColor::fromRgba(brand::border);
    qreal inputBorderWidth = 1.5;
    QColor inputFocusBorder = QColor::fromRgba(brand::teal);
    qreal inputFocusBorderWidth = 1.8;
    qreal inputPaddingX = 13;
    qreal inputPaddingY = 12;
};

LightTheme ovLight();

} // namespace orvane::ui
