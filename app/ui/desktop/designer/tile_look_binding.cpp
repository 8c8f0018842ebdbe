#include "ui/desktop/designer/tile_look_binding.h"

namespace orvane::ui {

TileLookBinding::TileLookBinding(QObject *parent) : TileFrameBinding(m_input, parent)
{
    m_input.accent = Qt::white;
    m_input.base = Qt::white;
    m_look = mockupTileLook(m_input);
}

void TileLookBinding::setAccent(const QColor &accent) { setInput(m_input.accent, accent); }
void TileLookBinding::setBase(const QColor &base) { setInput(m_input.base, base); }
void TileLookBinding::setDropHover(bool on) { setInput(m_input.dropHover, on); }
void TileLookBinding::setSelected(bool on) { setInput(m_input.selected, on); }
void TileLookBinding::setPointerOver(bool on) { setInput(m_input.pointerOver, on); }
void TileLookBinding::setActionType(const QString &kind) { setInput(m_input.actionType, kind); }
void TileLookBinding::setLiveValue(const QString &value) { setInput(m_input.liveValue, value); }

} // namespace orvane::ui
