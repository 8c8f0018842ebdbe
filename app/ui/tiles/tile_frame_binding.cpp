#include "ui/tiles/tile_frame_binding.h"

namespace orvane::ui {

TileFrameBinding::TileFrameBinding(TileSlotInput &slot, QObject *parent) : QObject(parent), m_slot(slot) {}

void TileFrameBinding::setTheme(const QString &theme)
{
    if (theme == m_theme)
        return;
    m_theme = theme;
    m_slot.theme = deckThemeFrom(theme);
    Q_EMIT inputChanged();
    update();
}

void TileFrameBinding::setPosition(int position) { setInput(m_slot.position, qint64(position)); }
void TileFrameBinding::setHasCustomImage(bool on) { setInput(m_slot.hasCustomImage, on); }
void TileFrameBinding::setHasAppPath(bool on) { setInput(m_slot.hasAppPath, on); }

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

TileCaptionValue TileFrameBinding::caption() const
{
    const TileCaption &c = frame().caption;
    return {c.color, c.weight, c.upperCase, c.monospace, c.italic, c.letterSpacing};
}

TileShadowValue TileFrameBinding::shadowAt(int index) const
{
    if (index >= frame().shadows.size())
        return {};
    const TileShadow &s = frame().shadows.at(index);
    return {true, s.color, s.spread, s.blur, s.offset.x(), s.offset.y()};
}

} // namespace orvane::ui
