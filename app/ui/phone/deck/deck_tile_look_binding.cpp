#include "ui/phone/deck/deck_tile_look_binding.h"

#include "ui/phone/common/haptics.h"

namespace orvane::ui {

DeckTileLookBinding::DeckTileLookBinding(QObject *parent) : TileFrameBinding(parent)
{
    m_input.accent = Qt::white;
    m_look = deckTileLook(m_input);
}

void DeckTileLookBinding::touchDown()
{
    if (m_input.offline)
        return; // a dimmed tile takes no touches
    setPressed(true);
    if (m_haptic)
        Haptics::tap(HapticTap::heavy);
    if (m_sound && !m_ownSound)
        Q_EMIT clickSoundWanted();
}

void DeckTileLookBinding::touchMoved(bool inside)
{
    if (!inside)
        touchCancel(); // sliding off lets go of the tile; coming back does not press it again
}

bool DeckTileLookBinding::touchUp(bool inside)
{
    const bool wasPressed = m_input.pressed;
    touchCancel();
    return wasPressed && inside && !m_input.offline;
}

void DeckTileLookBinding::touchCancel()
{
    if (!m_input.pressed)
        return;
    setPressed(false);
    if (m_haptic)
        Haptics::tap(HapticTap::light);
}

template<typename T>
void DeckTileLookBinding::setInput(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputChanged();
    update();
}

void DeckTileLookBinding::setPressed(bool on)
{
    if (m_input.pressed == on)
        return;
    m_input.pressed = on;
    update();
    Q_EMIT lookChanged(); // `pressed` itself, even where the theme draws no difference
}

void DeckTileLookBinding::setTheme(const QString &theme)
{
    if (theme == m_theme)
        return;
    m_theme = theme;
    m_input.theme = deckThemeFrom(theme);
    Q_EMIT inputChanged();
    update();
}

void DeckTileLookBinding::setPosition(int position) { setInput(m_input.position, qint64(position)); }
void DeckTileLookBinding::setAccentIn(const QColor &accent) { setInput(m_input.accent, accent); }
void DeckTileLookBinding::setRunState(TileRunState state) { setInput(m_input.runState, state); }
void DeckTileLookBinding::setOffline(bool on)
{
    if (on)
        setPressed(false);
    setInput(m_input.offline, on);
}
void DeckTileLookBinding::setHasCustomImage(bool on) { setInput(m_input.hasCustomImage, on); }
void DeckTileLookBinding::setHasAppPath(bool on) { setInput(m_input.hasAppPath, on); }
void DeckTileLookBinding::setRequiresConfirmation(bool on) { setInput(m_input.requiresConfirmation, on); }
void DeckTileLookBinding::setActionType(const QString &kind) { setInput(m_input.actionType, kind); }
void DeckTileLookBinding::setLiveValue(const QString &value) { setInput(m_input.liveValue, value); }
void DeckTileLookBinding::setLabel(const QString &label) { setInput(m_input.label, label); }

void DeckTileLookBinding::update()
{
    DeckTileLook look = deckTileLook(m_input);
    if (look == m_look)
        return;
    m_look = std::move(look);
    Q_EMIT lookChanged();
}

} // namespace orvane::ui
