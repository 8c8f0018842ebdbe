#include "ui/desktop/designer/tile_look_binding.h"

namespace orvane::ui {

TileLookBinding::TileLookBinding(QObject *parent) : TileFrameBinding(parent)
{
    m_input.accent = Qt::white;
    m_input.base = Qt::white;
    m_look = mockupTileLook(m_input);
}

template<typename T>
void TileLookBinding::setInput(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputChanged();
    update();
}

void TileLookBinding::setTheme(const QString &theme)
{
    if (theme == m_theme)
        return;
    m_theme = theme;
    m_input.theme = deckThemeFrom(theme);
    Q_EMIT inputChanged();
    update();
}

void TileLookBinding::setPosition(int position) { setInput(m_input.position, qint64(position)); }
void TileLookBinding::setAccent(const QColor &accent) { setInput(m_input.accent, accent); }
void TileLookBinding::setBase(const QColor &base) { setInput(m_input.base, base); }
void TileLookBinding::setDropHover(bool on) { setInput(m_input.dropHover, on); }
void TileLookBinding::setSelected(bool on) { setInput(m_input.selected, on); }
void TileLookBinding::setPointerOver(bool on) { setInput(m_input.pointerOver, on); }
void TileLookBinding::setHasCustomImage(bool on) { setInput(m_input.hasCustomImage, on); }
void TileLookBinding::setHasAppPath(bool on) { setInput(m_input.hasAppPath, on); }

void TileLookBinding::update()
{
    TileLook look = mockupTileLook(m_input);
    if (look == m_look)
        return;
    m_look = std::move(look);
    Q_EMIT lookChanged();
}

} // namespace orvane::ui
