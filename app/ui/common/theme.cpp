#include "ui/common/theme.h"

#include <QList>
#include <optional>

namespace orvane::ui {

namespace {

struct PaletteEntry {
    QString name;
    QRgb background;
    QRgb foreground;
};

const QList<PaletteEntry> &palette()
{
    static const QList<PaletteEntry> table = {
        {QStringLiteral("coral"), brand::coral, 0xFFFFFFFF},   {QStringLiteral("blue"), brand::blue, 0xFFFFFFFF},
        {QStringLiteral("violet"), brand::violet, 0xFFFFFFFF}, {QStringLiteral("amber"), brand::amber, 0xFFFFFFFF},
        {QStringLiteral("red"), brand::red, 0xFFFFFFFF},       {QStringLiteral("orange"), brand::orange, 0xFFFFFFFF},
        {QStringLiteral("green"), brand::green, 0xFFFFFFFF},   {QStringLiteral("pink"), brand::pink, 0xFFFFFFFF},
        {QStringLiteral("ink"), 0xFF2A3450, 0xFFE8EDF6},
    };
    return table;
}

bool isHexDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// "#" + hex digits as an ARGB number; six digits are made opaque. Only the low
// 32 bits count; more than 16 digits do not fit and fail.
std::optional<QRgb> parseHexColor(const QString &text)
{
    QString digits = text.mid(1);
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    if (!isHexDigits(digits) || digits.size() > 16)
        return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QRgb(value & 0xFFFFFFFFu);
}

} // namespace

TileColors ovTile(const QString &colorText)
{
    if (colorText.startsWith(QLatin1Char('#'))) {
        if (const auto argb = parseHexColor(colorText))
            return {QColor::fromRgba(*argb), Qt::white};
    } else {
        for (const PaletteEntry &entry : palette())
            if (entry.name == colorText)
                return {QColor::fromRgba(entry.background), QColor::fromRgba(entry.foreground)};
    }
    return {QColor::fromRgba(brand::teal), Qt::white};
}

QStringList tileColourNames()
{
    QStringList names;
    for (const PaletteEntry &entry : palette())
        names.append(entry.name);
    return names;
}

ConnVisual connVisual(ConnectionStatus linkState)
{
    switch (linkState) {
    case ConnectionStatus::connected: return {QColor::fromRgba(brand::green), QStringLiteral("Connected")};
    case ConnectionStatus::pairing: return {QColor::fromRgba(brand::amber), QStringLiteral("Pairing\u2026")};
    case ConnectionStatus::reconnecting: return {QColor::fromRgba(brand::amber), QStringLiteral("Reconnecting\u2026")};
    case ConnectionStatus::offline: return {QColor::fromRgba(brand::red), QStringLiteral("Offline")};
    case ConnectionStatus::failed: return {QColor::fromRgba(brand::red), QStringLiteral("Pairing failed")};
    case ConnectionStatus::notPaired: break;
    }
    return {QColor::fromRgba(brand::muted), QStringLiteral("Not paired")};
}

LightTheme ovLight() { return {}; }

} // namespace orvane::ui
