#include "ui/tiles/tile_frame.h"

#include <array>

namespace orvane::ui {

namespace {

constexpr std::array<QRgb, 8> kNeoBrutalism = {0xFFFF90E8, 0xFFFFC900, 0xFF22A094, 0xFFFF6B00,
                                               0xFF8250DF, 0xFF90FFA8, 0xFFF44336, 0xFF0052FF};

} // namespace

QColor neoBrutalismColor(qint64 position)
{
    const auto count = qint64(kNeoBrutalism.size());
    return QColor::fromRgba(kNeoBrutalism[size_t(((position % count) + count) % count)]);
}

QString tileGlossName(TileGloss gloss)
{
    switch (gloss) {
    case TileGloss::Default: return QStringLiteral("default");
    case TileGloss::Hologram: return QStringLiteral("hologram");
    case TileGloss::None: break;
    }
    return QStringLiteral("none");
}

QList<QColor> neoBrutalismPalette()
{
    QList<QColor> colours;
    for (QRgb entry : kNeoBrutalism)
        colours.append(QColor::fromRgba(entry));
    return colours;
}

} // namespace orvane::ui
