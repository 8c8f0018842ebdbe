#include "ui/tiles/tile_frame_binding.h"

namespace orvane::ui {

QColor TileFrameBinding::gradientStart() const
{
    return frame().gradient ? frame().gradient->first : QColor(Qt::transparent);
}

QColor TileFrameBinding::gradientEnd() const
{
    return frame().gradient ? frame().gradient->second : QColor(Qt::transparent);
}

QColor TileFrameBinding::bevelTopLeft() const
{
    return frame().bevel ? frame().bevel->topLeft : QColor(Qt::transparent);
}

QColor TileFrameBinding::bevelBottomRight() const
{
    return frame().bevel ? frame().bevel->bottomRight : QColor(Qt::transparent);
}

TileShadowValue TileFrameBinding::shadowAt(int index) const
{
    if (index >= frame().shadows.size())
        return {};
    const TileShadow &s = frame().shadows.at(index);
    return {true, s.color, s.spread, s.blur, s.offset.x(), s.offset.y()};
}

} // namespace orvane::ui
