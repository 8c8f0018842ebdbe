#include "ui/desktop/designer/tile_look_binding.h"

namespace orvane::ui {

namespace {
QString contentName(TileContent content)
{
    switch (content) {
    case TileContent::FullImage: return QStringLiteral("fullImage");
    case TileContent::StreamDeck: return QStringLiteral("streamDeck");
    case TileContent::Image: return QStringLiteral("image");
    case TileContent::AppIcon: return QStringLiteral("appIcon");
    case TileContent::Emoji: return QStringLiteral("emoji");
    case TileContent::Icon: break;
    }
    return QStringLiteral("icon");
}
} // namespace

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

QString TileLookBinding::content() const { return contentName(m_look.content); }

} // namespace orvane::ui
